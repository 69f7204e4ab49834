// ClientSettings: where the online service lives and how patient its transfers are. Set by the program at
// start-up and by tests; never read from the preferences file.
#pragma once

#include <chrono>
#include <cstdint>

#include "common/String.h"

struct ClientSettings
{
	// Host names (with a port where needed) of the web API, of save data and images, and of update checks
	// and script downloads; every URL is "https://" + address + path.
	ByteString mainServer = "quarzel.net";
	ByteString staticServer = "static.quarzel.net";
	ByteString alternativeServer = "update.quarzel.net";
	// The certificate authorities a server must be signed by; empty means the system's bundle.
	ByteString certificateAuthorityFile;
	// Until the connection, TLS included, is up.
	std::chrono::milliseconds connectTimeout{ 15000 };
	// A transfer that moves nothing for this long is given up.
	std::chrono::seconds stallTimeout{ 60 };
	// The largest answer body accepted, in bytes.
	int64_t replyLimit = int64_t(256) * 1024 * 1024;
	// A user name that may read the authorship record besides administrators and moderators; empty matches nobody.
	ByteString authorshipReader;
	// The PEM public key whose Ed25519 signature an update must carry; empty refuses every update.
	ByteString updatePublicKey;

	// A copy of the settings in force; safe on any thread.
	static ClientSettings Current();
	// Requests started afterwards use the new settings.
	static void Apply(const ClientSettings &settings);
};
