// http::Request: one HTTPS transfer (a GET, a POST of an empty body or of a multipart form), driven by the
// request-manager thread while its owner goes on or waits. Request kinds with answers of their own derive
// from it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include <curl/curl.h>

#include "common/String.h"

namespace http
{
class RequestManager;

class Request
{
public:
	// Registers the request with the request manager; it must be made with new and is never deleted by its
	// owner, whose use ends with exactly one Finish or Cancel. A manager that is not running refuses it: the
	// request is then done from birth with status 604.
	explicit Request(ByteString uri);
	virtual ~Request();
	Request(const Request &) = delete;
	Request &operator=(const Request &) = delete;

	// Before Start. A line whose parts hold a line break or a zero byte is left out; a value goes into no log
	// or message.
	void AddHeader(ByteString name, ByteString value);
	// Makes the request a POST, with one form part per entry in key order. A key "name:file" gives the part
	// named name the file name file. Before Start.
	void AddPostData(const std::map<ByteString, ByteString> &data);
	// The session headers of the online service; nothing when the user id is empty. Before Start.
	void SetSessionHeaders(ByteString userId, ByteString sessionId);
	// A redirect becomes the answer instead of being followed, so that nothing but the address given is asked.
	// Before Start.
	void FollowNoRedirects();
	// Hands the request to the request-manager thread and returns at once; does nothing a second time or on a
	// request that is already done.
	void Start();
	// Waits for the end of a started request, stores its status and returns the body, which holds whatever
	// arrived, also after a failure. A request that was never started returns at once with an empty body.
	// The request is gone afterwards.
	ByteString Finish(int *status);
	// Gives the request up without waiting; it is gone afterwards.
	void Cancel();
	// The announced size (-1 when none was announced) and the bytes received so far, each cut to 32 bits;
	// both 0 until the transfer runs.
	void CheckProgress(int *total, int *received);
	bool CheckDone();
	bool CheckCancelled();
	bool CheckStarted();

	// The write function given to libcurl; refuses the bytes that would take the body past the reply limit,
	// which ends the transfer.
	static size_t WriteData(const char *data, size_t size, size_t count, Request *request);

	// One whole request on the calling thread: a POST of the data when there is any, else a GET.
	static ByteString FetchBlockingAuth(ByteString uri, int *status, ByteString userId, ByteString sessionId,
		std::map<ByteString, ByteString> data);
	static ByteString FetchBlocking(ByteString uri, int *status, std::map<ByteString, ByteString> data);

private:
	friend class RequestManager;

	void SetTransferOptions();

	ByteString uri;
	// Written by the write function until done is set, read by Finish afterwards.
	ByteString replyBody;
	// Null when libcurl could not make one or the manager refused the request.
	CURL *transfer = nullptr;
	char errorText[CURL_ERROR_SIZE] = {};
	int64_t bytesExpected = 0;
	int64_t bytesReceived = 0;
	int64_t replyLimit = 0;
	bool done = false;
	// The owner has given the request up, by Finish or Cancel.
	bool cancelled = false;
	bool started = false;
	// The request manager's thread looks after the request and deletes it once it is given up. Cleared for a
	// refused request, and by the manager's shut-down, after which Finish or Cancel deletes it.
	bool managed = true;
	// Guards done, cancelled, started, managed, status, the progress counters and, once done, replyBody.
	std::mutex stateMutex;
	// Attached to the manager's multi handle; the request-manager thread's alone.
	bool inMulti = false;
	// 0 while no result is known.
	int status = 0;
	curl_slist *headerLines = nullptr;
	bool postRequested = false;
	bool followRedirects = true;
	curl_mime *form = nullptr;
	// The owner waiting in Finish, woken when done is set.
	std::condition_variable doneSignal;
};
}
