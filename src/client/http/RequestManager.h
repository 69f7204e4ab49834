// http::RequestManager: the one object that performs every transfer of the program, on a thread of its own,
// through libcurl's multi interface; it keeps the live requests and deletes those their owners gave up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

#include <curl/curl.h>

#include "common/String.h"

namespace http
{
class Request;

class RequestManager
{
public:
	// What every request sends of the program: through which proxy (empty: none), and as which user agent.
	struct TransferIdentity
	{
		ByteString proxy;
		ByteString userAgent;
	};

	static RequestManager &Ref();
	// Joins the thread if it still runs, so the process never ends with it.
	~RequestManager();
	RequestManager(const RequestManager &) = delete;
	RequestManager &operator=(const RequestManager &) = delete;

	// Starts the thread. Does nothing while it runs; after a Shutdown it may start again.
	void Initialise(ByteString proxy);
	// Ends every request the thread holds with status 610, wakes their waiters and joins the thread. From then
	// on new requests are refused, as before Initialise.
	void Shutdown();

	// Whether a request made now is taken.
	bool IsAccepting();
	TransferIdentity GetTransferIdentity();

	// From the requests' own members, on their owners' threads.
	bool AddRequest(Request *request);
	void StartRequest(Request *request);
	void RemoveRequest(Request *request);

	// "Quarzel/95.0 (LIN32; SSE2; M3) QZLPP/95.0.345R.9".
	static ByteString UserAgent();

private:
	RequestManager() = default;

	void Worker();
	void RegisterRequest(Request *request);
	void UnregisterRequest(Request *request);
	void PerformTransfers();
	void ServeRequests(bool shuttingDown);
	void ReleaseRemainingRequests();

	std::thread workerThread;
	// The request-manager thread's alone, like handlesInMulti and each request's inMulti.
	std::set<Request *> activeRequests;
	int32_t handlesInMulti = 0;

	// managerMutex guards what follows up to workSignal.
	std::set<Request *> incomingRequests;
	bool startPending = false;
	bool removePending = false;
	bool shutdownPending = false;
	// Set by Initialise, cleared by Shutdown in the same moment as shutdownPending is set.
	bool accepting = false;
	TransferIdentity identity;
	std::mutex managerMutex;
	std::condition_variable workSignal;

	// Null while the thread does not run; used by the thread alone while it does.
	CURLM *multiHandle = nullptr;
};
}
