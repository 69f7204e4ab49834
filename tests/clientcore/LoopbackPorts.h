// Loopback ports that misbehave: one that takes connections into its queue and never says a word, and one that
// refuses them because nothing listens there any more.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class SilentListener
{
public:
	explicit SilentListener(bool listening = true)
	{
		descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof(address));
		if (listening)
		{
			listen(descriptor, 8);
		}
		socklen_t length = sizeof(address);
		getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &length);
		port = ntohs(address.sin_port);
	}

	~SilentListener()
	{
		close(descriptor);
	}

	SilentListener(const SilentListener &) = delete;
	SilentListener &operator=(const SilentListener &) = delete;

	int descriptor;
	int port;
};

// A port that was just free: connecting to it is refused.
inline int ClosedPort()
{
	SilentListener bound(false);
	return bound.port;
}
