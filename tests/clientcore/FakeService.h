// FakeServiceTest: a fixture that makes a throwaway certificate authority and a certificate for 127.0.0.1,
// starts tests/support/fake_service.py on a loopback port, points the client settings at it and runs the
// request manager; replies are scripted per path and every request the service saw can be read back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "client/ClientSettings.h"
#include "client/http/RequestManager.h"
#include "ScratchFolder.h"

namespace fake_service
{
using Clock = std::chrono::steady_clock;

// Runs the command with its output going to the file; its exit status, or -1 when it could not run.
inline int Run(std::vector<std::string> arguments, const std::filesystem::path &output)
{
	std::vector<char *> vector;
	for (std::string &argument : arguments)
	{
		vector.push_back(argument.data());
	}
	vector.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	pid_t child;
	int spawned = posix_spawnp(&child, vector[0], &actions, nullptr, vector.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (spawned != 0)
	{
		return -1;
	}
	int status = 0;
	waitpid(child, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A certificate authority of its own, and optionally a certificate for 127.0.0.1 that it signed.
struct Authority
{
	std::filesystem::path certificate;
	std::filesystem::path key;
	std::filesystem::path serverCertificate;
	std::filesystem::path serverKey;
};

inline Authority MakeAuthority(const std::filesystem::path &folder, const std::string &name, bool withServer)
{
	Authority authority{ folder / (name + "-ca.pem"), folder / (name + "-ca.key"), folder / (name + "-server.pem"),
		folder / (name + "-server.key") };
	std::filesystem::path output = folder / "openssl.log";
	int made = Run({ "openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
					   "-nodes", "-keyout", authority.key, "-out", authority.certificate, "-days", "2", "-subj",
					   "/CN=Quarzel test authority " + name, "-addext", "basicConstraints=critical,CA:TRUE",
					   "-addext", "keyUsage=critical,keyCertSign,cRLSign" },
		output);
	EXPECT_EQ(made, 0) << "openssl failed: " << ReadTextFile(output);
	if (!withServer)
	{
		return authority;
	}
	std::filesystem::path request = folder / (name + "-server.csr");
	std::filesystem::path extensions = folder / (name + "-server.ext");
	WriteTextFile(extensions, "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
							  "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
	made = Run({ "openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
				   "-keyout", authority.serverKey, "-out", request, "-subj", "/CN=127.0.0.1" },
		output);
	EXPECT_EQ(made, 0) << "openssl failed: " << ReadTextFile(output);
	made = Run({ "openssl", "x509", "-req", "-in", request, "-CA", authority.certificate, "-CAkey", authority.key,
				   "-set_serial", "2", "-days", "2", "-out", authority.serverCertificate, "-extfile", extensions },
		output);
	EXPECT_EQ(made, 0) << "openssl failed: " << ReadTextFile(output);
	return authority;
}

// Waits for the condition, checking it again whenever the step has passed, until the deadline.
template<class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds deadline, std::chrono::milliseconds step = std::chrono::milliseconds(5))
{
	std::mutex mutex;
	std::condition_variable never;
	std::unique_lock lock(mutex);
	Clock::time_point end = Clock::now() + deadline;
	while (!condition())
	{
		if (Clock::now() >= end)
		{
			return false;
		}
		never.wait_for(lock, step);
	}
	return true;
}
}

class FakeServiceTest : public testing::Test
{
protected:
	ScratchFolder folder;
	fake_service::Authority authority;
	fake_service::Authority otherAuthority;
	std::filesystem::path script = folder.path / "replies.json";
	std::filesystem::path log = folder.path / "requests.jsonl";
	ClientSettings previousSettings = ClientSettings::Current();
	pid_t service = -1;
	int serviceInput = -1;
	int port = 0;

	void SetUp() override
	{
		for (const char *variable : { "http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
				 "NO_PROXY" })
		{
			unsetenv(variable);
		}
		authority = fake_service::MakeAuthority(folder.path, "main", true);
		otherAuthority = fake_service::MakeAuthority(folder.path, "other", false);
		Script(R"({})");
		StartService();
		ClientSettings settings;
		settings.mainServer = Address();
		settings.staticServer = Address();
		settings.alternativeServer = Address();
		settings.certificateAuthorityFile = authority.certificate.string();
		ClientSettings::Apply(settings);
		http::RequestManager::Ref().Initialise("");
	}

	void TearDown() override
	{
		http::RequestManager::Ref().Shutdown();
		ClientSettings::Apply(previousSettings);
		StopService();
	}

	// Replaces the reply script whole, so the service never reads half of it.
	void Script(const std::string &json)
	{
		std::filesystem::path next = script.string() + ".next";
		WriteTextFile(next, json);
		std::filesystem::rename(next, script);
	}

	std::string Address() const
	{
		return "127.0.0.1:" + std::to_string(port);
	}

	std::string Url(const std::string &path) const
	{
		return "https://" + Address() + path;
	}

	// Every request the service has logged, oldest first.
	std::vector<Json::Value> Requests() const
	{
		std::vector<Json::Value> requests;
		std::string text = ReadTextFile(log);
		size_t start = 0;
		while (start < text.size())
		{
			size_t end = text.find('\n', start);
			if (end == std::string::npos)
			{
				break;
			}
			Json::Value value;
			Json::CharReaderBuilder builder;
			std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
			std::string errors;
			if (reader->parse(text.data() + start, text.data() + end, &value, &errors))
			{
				requests.push_back(value);
			}
			start = end + 1;
		}
		return requests;
	}

	bool WaitForRequests(size_t count)
	{
		return fake_service::WaitFor([&] { return Requests().size() >= count; }, std::chrono::seconds(10));
	}

private:
	void StartService()
	{
		int input[2];
		int output[2];
		ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
		ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, input[0], 0);
		posix_spawn_file_actions_adddup2(&actions, output[1], 1);
		std::vector<std::string> arguments = { "python3", QUARZEL_FAKE_SERVICE, "--certificate",
			authority.serverCertificate.string(), "--key", authority.serverKey.string(), "--script", script.string(),
			"--log", log.string(), "--lifetime", "110" };
		std::vector<char *> vector;
		for (std::string &argument : arguments)
		{
			vector.push_back(argument.data());
		}
		vector.push_back(nullptr);
		int spawned = posix_spawnp(&service, "python3", &actions, nullptr, vector.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		close(input[0]);
		close(output[1]);
		serviceInput = input[1];
		ASSERT_EQ(spawned, 0);
		port = ReadPort(output[0]);
		close(output[0]);
		ASSERT_GT(port, 0) << "the fake service did not report its port";
	}

	// The port from the service's line "PORT <n>", waiting for it at most 10 seconds.
	static int ReadPort(int descriptor)
	{
		std::string line;
		fake_service::Clock::time_point deadline = fake_service::Clock::now() + std::chrono::seconds(10);
		while (line.find('\n') == std::string::npos)
		{
			auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - fake_service::Clock::now());
			pollfd readable = { descriptor, POLLIN, 0 };
			if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
			{
				return 0;
			}
			char buffer[64];
			ssize_t length = read(descriptor, buffer, sizeof(buffer));
			if (length <= 0)
			{
				return 0;
			}
			line.append(buffer, static_cast<size_t>(length));
		}
		return line.rfind("PORT ", 0) == 0 ? std::atoi(line.c_str() + 5) : 0;
	}

	void StopService()
	{
		if (serviceInput >= 0)
		{
			close(serviceInput);
		}
		if (service > 0)
		{
			kill(service, SIGTERM);
			// A service that does not end soon is killed, so that no test waits on it for ever.
			int status;
			bool ended = fake_service::WaitFor([&] { return waitpid(service, &status, WNOHANG) == service; },
				std::chrono::seconds(10));
			if (!ended)
			{
				kill(service, SIGKILL);
				waitpid(service, &status, 0);
			}
		}
	}
};

// The loopback service for a test whose own fixture is another one (a window session, the game screen): started
// and stopped by that fixture, with the service's queries opened to it.
class LoopbackService : public FakeServiceTest
{
public:
	void Start()
	{
		SetUp();
	}
	void Stop()
	{
		TearDown();
	}
	void TestBody() override
	{
	}
	using FakeServiceTest::Address;
	using FakeServiceTest::Requests;
	using FakeServiceTest::Script;
	using FakeServiceTest::Url;
	using FakeServiceTest::WaitForRequests;

	std::string AuthorityFile() const
	{
		return authority.certificate.string();
	}
	std::string RawLog() const
	{
		return ReadTextFile(log);
	}
};
