// Client settings taken from the environment at start-up, so that a deployment (or a test) can point the program
// at another service without a new build.
#pragma once

#include "client/ClientSettings.h"

#include <functional>
#include <vector>

// The settings with each of these variables that is set and sound put in place of its value:
//   QUARZEL_MAIN_SERVER, QUARZEL_STATIC_SERVER, QUARZEL_ALTERNATIVE_SERVER: a host name or address with an
//     optional port; anything else (a path, a user, blanks) is refused, since it would change where requests go;
//   QUARZEL_CERTIFICATE_AUTHORITY_FILE: the file of the authorities a server must be signed by;
//   QUARZEL_UPDATE_PUBLIC_KEY_FILE: the file holding the PEM public key that updates must be signed with;
//   QUARZEL_AUTHORSHIP_READER: the user name that may read authorship records.
// Each refused or unreadable value is described in the problems, and its setting is left as it was.
ClientSettings SettingsWithEnvironment(ClientSettings settings, const std::function<const char *(const char *)> &lookUp,
	std::vector<ByteString> &problems);

// Applies the process environment's settings, describing each problem on the standard error.
void ApplyEnvironmentSettings();
