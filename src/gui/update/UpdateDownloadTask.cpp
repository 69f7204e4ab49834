/*
 * Does the update's work in DoWork as a chain of steps: download, unpack with a signature check,
 * install. The first step to fail sets the error text and makes DoWork return false, so the
 * installer sees only a program that passed every check. Both requests go through Fetch, which
 * blocks its caller until the request has ended. The outcome is then passed to the owner, which
 * must still exist at that point.
 */
#include "gui/update/UpdateDownloadTask.h"

#include "client/Client.h"
#include "client/ClientSettings.h"
#include "client/UpdateHooks.h"
#include "client/http/Request.h"
#include "gui/update/UpdateActivity.h"
#include "gui/update/UpdatePackage.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace
{
constexpr int UNKNOWN_PROGRESS = -1;
constexpr int STATUS_OK = 200;

// A plain request without session headers, polled until it ends.
ByteString Fetch(const ByteString &uri, int *status, const std::function<void(int, int)> &onProgress)
{
	auto *request = new http::Request(uri);
	request->Start();
	// Sleeps a millisecond between polls, so that waiting does not keep a processor core busy.
	while (!request->CheckDone())
	{
		int total = 0;
		int received = 0;
		request->CheckProgress(&total, &received);
		onProgress(total, received);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return request->Finish(status);
}
}

UpdateDownloadTask::UpdateDownloadTask(ByteString address, UpdateActivity *owner, Installer installer) :
	owner(owner), address(std::move(address)), installer(std::move(installer))
{
}

UpdateDownloadTask::~UpdateDownloadTask() = default;

std::optional<ByteString> UpdateDownloadTask::Download()
{
	SetStatus("Downloading update");
	SetProgress(UNKNOWN_PROGRESS);
	int status = 0;
	// The request layer reports -1 until a size is announced: that too leaves the bar without a percentage.
	ByteString body = Fetch(address, &status, [this](int total, int received) {
		// Also keeps a total of 0 out of the division. With 1 byte of 3 received, 33.3 is floored
		// to 33.
		if (total > 0)
		{
			SetProgress(int(std::floor(float(received) / float(total) * 100.0f)));
		}
	});
	// Checked before the body, since an error response can carry a body of its own that is no
	// package.
	if (status != STATUS_OK)
	{
		SetError(String::Build("Could not download update: ", "Server responded with Status ", status));
		return std::nullopt;
	}
	if (body.empty())
	{
		SetError("Server did not return any data");
		return std::nullopt;
	}
	return body;
}

bool UpdateDownloadTask::DoWork()
{
	std::optional<ByteString> body = Download();
	if (!body)
	{
		return false;
	}
	SetStatus("Unpacking update");
	SetProgress(UNKNOWN_PROGRESS);
	// The signature is fetched only once the package has the right shape, and a failed fetch counts as missing.
	UpdatePackage::Result result =
		UpdatePackage::Unpack(*body, ClientSettings::Current().updatePublicKey, [this]() -> std::optional<ByteString> {
			int status = 0;
			// The signature's address is the package's with ".sig" appended. Its progress is
			// ignored, so the bar stays without a percentage.
			ByteString signature = Fetch(address + ".sig", &status, [](int, int) {});
			if (status != STATUS_OK)
			{
				return std::nullopt;
			}
			return signature;
		});
	if (!result.failure.empty())
	{
		SetError(String::Build("Downloaded update is corrupted\n", result.failure));
		return false;
	}
	return Install(result.program);
}

bool UpdateDownloadTask::Install(const std::vector<char> &program)
{
	SetStatus("Applying update");
	SetProgress(UNKNOWN_PROGRESS);
	Client &client = Client::Instance();
	// Stored and saved before the installer runs, because a successful installation need not
	// return here. When it does return with a failure, the preference is set back to false.
	client.StorePref("version.update", true);
	client.SavePreferences();
	if (installer(program.data(), static_cast<int>(program.size())) == 0)
	{
		return true;
	}
	client.StorePref("version.update", false);
	CleanUpUpdate();
	SetError("Update failed - try downloading a new version.");
	return false;
}

void UpdateDownloadTask::NotifyErrorMain()
{
	owner->NotifyError(this);
}

void UpdateDownloadTask::NotifyDoneMain()
{
	owner->NotifyDone(this);
}
