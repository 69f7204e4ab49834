// The client settings in force, shared by every thread that starts a request.
#include "client/ClientSettings.h"

#include <mutex>

namespace
{
std::mutex settingsMutex;

ClientSettings &SettingsInForce()
{
	static ClientSettings settings;
	return settings;
}
}

ClientSettings ClientSettings::Current()
{
	std::lock_guard lock(settingsMutex);
	return SettingsInForce();
}

void ClientSettings::Apply(const ClientSettings &settings)
{
	std::lock_guard lock(settingsMutex);
	SettingsInForce() = settings;
}
