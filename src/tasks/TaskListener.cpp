// The listener's empty defaults.
#include "tasks/TaskListener.h"

// Empty bodies let a listener override just the notifications it needs.
void TaskListener::NotifyDone(Task *)
{
}

void TaskListener::NotifyError(Task *)
{
}

void TaskListener::NotifyProgress(Task *)
{
}

void TaskListener::NotifyStatus(Task *)
{
}
