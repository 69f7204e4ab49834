// WebCallStatus: the result of a blocking web call; why a call failed is the client's last error.
#pragma once

enum WebCallStatus
{
	WebCallOk = 0,
	WebCallFailed = 1
};
