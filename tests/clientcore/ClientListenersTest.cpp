// The client's listeners: registration order, duplicates, removal, and what signing in and out tells them.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/http/Request.h"
#include "client/http/RequestManager.h"
#include "ScratchFolder.h"

namespace
{
// Records every call as its name and mark, in the order of the calls.
class RecordingListener : public ClientListener
{
public:
	// The listener keeps a reference to the caller's vector, which must outlive it. Several
	// listeners share one vector, which is how the order between them becomes visible.
	RecordingListener(std::vector<std::string> &calls, std::string mark) : calls(calls), mark(std::move(mark))
	{
	}

	void NotifyAuthUserChanged(Client *client) override
	{
		// The id is read back from the client, so the recorded number shows that the new user was
		// already stored when the listeners were told.
		calls.push_back("user " + mark + " " + std::to_string(client->GetSignedInUser().UserID));
	}
	void NotifyMessageOfTheDay(Client *client) override
	{
		(void)client;
		calls.push_back("motd " + mark);
	}

private:
	std::vector<std::string> &calls;
	std::string mark;
};

class ClientListenersTest : public testing::Test
{
protected:
	ScratchFolder folder;
	Client client;
	std::vector<std::string> calls;
};

TEST_F(ClientListenersTest, ListenersAreToldInRegistrationOrder)
{
	RecordingListener first(calls, "a");
	RecordingListener second(calls, "b");
	// The base class can be used as it is; its own handlers add nothing to the calls.
	ClientListener silent;
	client.AddListener(&first);
	client.AddListener(&silent);
	client.AddListener(&second);
	// Registering twice is allowed and means being told twice, once at each place in the order.
	client.AddListener(&first);
	client.SetSignedInUser(User(9, "n"));
	EXPECT_EQ(calls, (std::vector<std::string>{ "user a 9", "user b 9", "user a 9" }));

	calls.clear();
	// One removal takes out one registration, the earliest. From a, silent, b, a there remain
	// silent, b, a, hence "motd b" before "motd a".
	client.RemoveListener(&first);
	client.SetMessageOfTheDay(String("news"));
	EXPECT_EQ(client.GetMessageOfTheDay(), String("news"));
	EXPECT_EQ(calls, (std::vector<std::string>{ "motd b", "motd a" }));

	calls.clear();
	client.RemoveListener(&first);
	// No registration is left by now; removing an absent listener must do no harm.
	client.RemoveListener(&first);
	client.SetSignedInUser(User());
	EXPECT_EQ(calls, (std::vector<std::string>{ "user b 0" }));
	EXPECT_EQ(client.GetSignedInUser().UserID, 0);
}

TEST_F(ClientListenersTest, AListenerMayLeaveWhileItIsTold)
{
	class LeavingListener : public ClientListener
	{
	public:
		int told = 0;
		void NotifyAuthUserChanged(Client *client) override
		{
			told++;
			// The list changes while it is being walked. The listener registered next must still
			// get its call in the same round, which "user s 1" shows.
			client->RemoveListener(this);
		}
	};
	LeavingListener leaving;
	RecordingListener staying(calls, "s");
	client.AddListener(&leaving);
	client.AddListener(&staying);
	client.SetSignedInUser(User(1, "u"));
	client.SetSignedInUser(User(2, "u"));
	EXPECT_EQ(leaving.told, 1);
	EXPECT_EQ(calls, (std::vector<std::string>{ "user s 1", "user s 2" }));
}

TEST_F(ClientListenersTest, ShutDownStopsTheManagerAndWritesThePreferences)
{
	http::RequestManager::Ref().Initialise("");
	// The request is created but not started, so shutting down has to settle it before Finish can
	// return.
	auto *pending = new http::Request("https://127.0.0.1:1/never-started");
	client.StorePref("Scale", Json::Value(3));
	client.ShutDownClient();
	// No SavePreferences call comes before this, so the shutdown itself wrote the stored value.
	EXPECT_NE(ReadTextFile("quarzel.pref").find("\"Scale\" : 3"), std::string::npos);
	int status = 0;
	EXPECT_EQ(pending->Finish(&status), "");
	// A request caught by the shutdown ends with 610, while one made afterwards gets 604.
	EXPECT_EQ(status, 610);
	EXPECT_EQ(http::Request::FetchBlocking("https://127.0.0.1:1/", &status, {}), "");
	EXPECT_EQ(status, 604);
}
}
