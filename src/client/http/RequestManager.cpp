// The request-manager thread: attaches started requests to the multi handle, drives the transfers, records
// their results, wakes their owners, and deletes the requests given up.
#include "client/http/RequestManager.h"

#include <iostream>
#include <pthread.h>
#include <vector>

#include "client/BuildIdentity.h"
#include "client/http/Request.h"
#include "client/http/StatusText.h"

namespace http
{
namespace
{
constexpr long connectionsPerHost = 6;
constexpr int transferWaitMilliseconds = 100;
// The largest status a server may send; above it an answer is logged like a failure.
constexpr long highestHttpStatus = 599;

std::once_flag libraryInitialised;
}

RequestManager &RequestManager::Ref()
{
	static RequestManager manager;
	return manager;
}

RequestManager::~RequestManager()
{
	Shutdown();
}

ByteString RequestManager::UserAgent()
{
	using namespace BuildIdentity;
	return ByteString::Build("Quarzel/", MajorVersion, ".", MinorVersion, " (", Platform, "; ", ProcessorFeature,
		"; M", ModNumber, ") QZLPP/", MajorVersion, ".", MinorVersion, ".", BuildNumber, ReleaseKind, ".",
		SnapshotNumber);
}

// libcurl's global state is set up once per process and kept to its end, so that requests which outlive a
// shut-down may still release their handles.
void RequestManager::Initialise(ByteString proxy)
{
	if (workerThread.joinable())
	{
		return;
	}
	std::call_once(libraryInitialised, [] { curl_global_init(CURL_GLOBAL_ALL); });
	multiHandle = curl_multi_init();
	if (multiHandle)
	{
		curl_multi_setopt(multiHandle, CURLMOPT_MAX_HOST_CONNECTIONS, connectionsPerHost);
	}
	{
		std::lock_guard lock(managerMutex);
		identity = { std::move(proxy), UserAgent() };
		shutdownPending = false;
		accepting = true;
	}
	workerThread = std::thread(&RequestManager::Worker, this);
}

void RequestManager::Shutdown()
{
	{
		std::lock_guard lock(managerMutex);
		shutdownPending = true;
		accepting = false;
	}
	workSignal.notify_one();
	if (workerThread.joinable())
	{
		workerThread.join();
	}
	if (multiHandle)
	{
		curl_multi_cleanup(multiHandle);
		multiHandle = nullptr;
	}
}

bool RequestManager::IsAccepting()
{
	std::lock_guard lock(managerMutex);
	return accepting;
}

RequestManager::TransferIdentity RequestManager::GetTransferIdentity()
{
	std::lock_guard lock(managerMutex);
	return identity;
}

bool RequestManager::AddRequest(Request *request)
{
	{
		std::lock_guard lock(managerMutex);
		if (!accepting)
		{
			return false;
		}
		incomingRequests.insert(request);
	}
	workSignal.notify_one();
	return true;
}

// The thread's next pass looks at the flags of every request it holds, so the request itself is not recorded.
void RequestManager::StartRequest(Request *)
{
	{
		std::lock_guard lock(managerMutex);
		startPending = true;
	}
	workSignal.notify_one();
}

void RequestManager::RemoveRequest(Request *)
{
	{
		std::lock_guard lock(managerMutex);
		removePending = true;
	}
	workSignal.notify_one();
}

void RequestManager::RegisterRequest(Request *request)
{
	if (multiHandle && request->transfer && !request->inMulti &&
		curl_multi_add_handle(multiHandle, request->transfer) == CURLM_OK)
	{
		request->inMulti = true;
		handlesInMulti++;
	}
}

void RequestManager::UnregisterRequest(Request *request)
{
	if (request->inMulti)
	{
		curl_multi_remove_handle(multiHandle, request->transfer);
		request->inMulti = false;
		handlesInMulti--;
	}
}

// Sleeps while nothing is attached and nothing is pending; with transfers attached it waits on their sockets.
void RequestManager::Worker()
{
	pthread_setname_np(pthread_self(), "RequestManager");
	bool shuttingDown = false;
	while (!shuttingDown)
	{
		{
			std::unique_lock lock(managerMutex);
			if (handlesInMulti == 0)
			{
				workSignal.wait(lock, [this] {
					return shutdownPending || !incomingRequests.empty() || startPending || removePending;
				});
			}
			shuttingDown = shutdownPending;
			startPending = false;
			removePending = false;
			activeRequests.insert(incomingRequests.begin(), incomingRequests.end());
			incomingRequests.clear();
		}
		if (multiHandle && handlesInMulti)
		{
			PerformTransfers();
		}
		ServeRequests(shuttingDown);
	}
	ReleaseRemainingRequests();
}

void RequestManager::PerformTransfers()
{
	curl_multi_wait(multiHandle, nullptr, 0, transferWaitMilliseconds, nullptr);
	int running = 0;
	curl_multi_perform(multiHandle, &running);
	int left = 0;
	while (CURLMsg *message = curl_multi_info_read(multiHandle, &left))
	{
		if (message->msg != CURLMSG_DONE)
		{
			continue;
		}
		Request *request = nullptr;
		curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
		CURLcode result = message->data.result;
		long status = StatusFromTransferResult(result);
		if (result == CURLE_OK)
		{
			curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
		}
		// A result of 0 would leave the request waiting for a result for ever.
		if (status == 0)
		{
			status = StatusInternalClientError;
		}
		if (result != CURLE_OK || status > highestHttpStatus)
		{
			// libcurl's texts name hosts and ports but never a URL, so no query (which may carry the session key)
			// reaches the log.
			std::cerr << request->errorText << std::endl;
		}
		std::lock_guard lock(request->stateMutex);
		request->status = static_cast<int>(status);
	}
}

void RequestManager::ServeRequests(bool shuttingDown)
{
	std::vector<Request *> deletions;
	for (Request *request : activeRequests)
	{
		bool completed = false;
		{
			std::lock_guard lock(request->stateMutex);
			if (shuttingDown && !request->done)
			{
				request->status = StatusCancelledByShutdown;
			}
			if (!request->cancelled && request->started && !request->inMulti && request->status == 0)
			{
				if (multiHandle && request->transfer)
				{
					RegisterRequest(request);
				}
				if (!request->inMulti)
				{
					request->status = StatusNetworkNotAvailable;
				}
			}
			if (request->cancelled)
			{
				deletions.push_back(request);
			}
			else if (request->started && !request->done)
			{
				if (request->inMulti)
				{
					curl_easy_getinfo(request->transfer, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &request->bytesExpected);
					curl_easy_getinfo(request->transfer, CURLINFO_SIZE_DOWNLOAD_T, &request->bytesReceived);
				}
				if (request->status != 0)
				{
					request->done = true;
					UnregisterRequest(request);
					completed = true;
				}
			}
		}
		if (completed)
		{
			request->doneSignal.notify_one();
		}
	}
	for (Request *request : deletions)
	{
		activeRequests.erase(request);
		UnregisterRequest(request);
		delete request;
	}
}

// After the last pass: a request still held goes back to its owner, done with 610 if it was not yet, to be
// deleted by its Finish or Cancel; one given up meanwhile is deleted here. Its owner is woken before the lock is
// released, because from then on the owner may delete it.
void RequestManager::ReleaseRemainingRequests()
{
	for (Request *request : activeRequests)
	{
		std::unique_lock lock(request->stateMutex);
		UnregisterRequest(request);
		if (request->cancelled)
		{
			lock.unlock();
			delete request;
			continue;
		}
		if (!request->done)
		{
			request->status = StatusCancelledByShutdown;
			request->done = true;
		}
		request->managed = false;
		request->doneSignal.notify_one();
	}
	activeRequests.clear();
}
}
