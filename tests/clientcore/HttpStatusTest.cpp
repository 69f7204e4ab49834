// The request layer's fixed tables: status texts, the codes of libcurl's results, the user agent.
#include <gtest/gtest.h>

#include "client/http/RequestManager.h"
#include "client/http/StatusText.h"

namespace
{
// One expected row: a status code and the exact text StatusText must give for it.
struct StatusCase
{
	int code;
	const char *text;
};

// The table pins chosen texts, a second list pins gaps between them, and the count at the end
// catches a text gained or lost for a code that neither list names.
TEST(HttpStatus, TextsOfTheirOwnAndTheUnknown)
{
	const StatusCase cases[] = {
		{ 0, "Status code 0 (bug?)" },
		{ 100, "Continue" },
		{ 200, "OK" },
		{ 203, "Non-Authoritative Information" },
		{ 302, "Found" },
		{ 306, "Switch Proxy" },
		{ 404, "Not Found" },
		{ 418, "I'm a teapot" },
		{ 444, "No Response" },
		{ 450, "Blocked by Windows Parental Controls" },
		{ 499, "Client Closed Request" },
		{ 502, "Bad Gateway" },
		{ 510, "Not Extended" },
		{ 600, "Internal Client Error" },
		{ 601, "Unsupported Protocol" },
		{ 602, "Server Not Found" },
		{ 603, "Malformed Response" },
		{ 604, "Network Not Available" },
		{ 605, "Request Timed Out" },
		{ 606, "Malformed URL" },
		{ 607, "Connection Refused" },
		{ 608, "Proxy Server Not Found" },
		{ 609, "SSL: Invalid Certificate Status" },
		{ 610, "Cancelled by Shutdown" },
		{ 611, "Too Many Redirects" },
		{ 612, "SSL: Connect Error" },
		{ 613, "SSL: Crypto Engine Not Found" },
		{ 614, "SSL: Failed to Set Default Crypto Engine" },
		{ 615, "SSL: Local Certificate Issue" },
		{ 616, "SSL: Unable to Use Specified Cipher" },
		{ 617, "SSL: Failed to Initialise Crypto Engine" },
		{ 618, "SSL: Failed to Load CACERT File" },
		{ 619, "SSL: Failed to Load CRL File" },
		{ 620, "SSL: Issuer Check Failed" },
		{ 621, "SSL: Pinned Public Key Mismatch" },
	};
	// EXPECT_EQ lets the loop go on after a mismatch, so the code is streamed to tell which row
	// failed.
	for (const StatusCase &status : cases)
	{
		EXPECT_EQ(http::StatusText(status.code), ByteString(status.text).WidenToString()) << status.code;
	}
	// Gaps inside the HTTP range, values on both sides of it, and 622, the first code after the
	// internal block that ends at 621.
	for (int code : { -1, 1, 103, 208, 226, 308, 421, 428, 429, 431, 451, 508, 511, 622, 700, 99999 })
	{
		EXPECT_EQ(http::StatusText(code), String("Unknown Status Code")) << code;
	}
	int withText = 0;
	for (int code = -10; code < 1000; code++)
	{
		withText += http::StatusText(code) != String("Unknown Status Code");
	}
	// Code 0 gives 1 and the internal codes 600 to 621 give 22, which leaves 56 for the HTTP
	// range. A new text below 1000 must raise this number.
	EXPECT_EQ(withText, 79);
}

struct ResultCase
{
	CURLcode result;
	int status;
};

// The first eighteen rows have a code of their own. The rest, from CURLE_PEER_FAILED_VERIFICATION
// on, must fall back to the general 600.
TEST(HttpStatus, TransferResultsMapToInternalCodes)
{
	const ResultCase cases[] = {
		{ CURLE_UNSUPPORTED_PROTOCOL, 601 },
		{ CURLE_URL_MALFORMAT, 606 },
		{ CURLE_COULDNT_RESOLVE_PROXY, 608 },
		{ CURLE_COULDNT_RESOLVE_HOST, 602 },
		{ CURLE_COULDNT_CONNECT, 607 },
		{ CURLE_OPERATION_TIMEDOUT, 605 },
		{ CURLE_SSL_CONNECT_ERROR, 612 },
		{ CURLE_TOO_MANY_REDIRECTS, 611 },
		{ CURLE_SSL_ENGINE_NOTFOUND, 613 },
		{ CURLE_SSL_ENGINE_SETFAILED, 614 },
		{ CURLE_SSL_CERTPROBLEM, 615 },
		{ CURLE_SSL_CIPHER, 616 },
		{ CURLE_SSL_ENGINE_INITFAILED, 617 },
		{ CURLE_SSL_CACERT_BADFILE, 618 },
		{ CURLE_SSL_CRL_BADFILE, 619 },
		{ CURLE_SSL_ISSUER_ERROR, 620 },
		{ CURLE_SSL_PINNEDPUBKEYNOTMATCH, 621 },
		{ CURLE_SSL_INVALIDCERTSTATUS, 609 },
		{ CURLE_PEER_FAILED_VERIFICATION, 600 },
		{ CURLE_GOT_NOTHING, 600 },
		{ CURLE_SEND_ERROR, 600 },
		{ CURLE_RECV_ERROR, 600 },
		{ CURLE_WRITE_ERROR, 600 },
		{ CURLE_PARTIAL_FILE, 600 },
		{ CURLE_FILESIZE_EXCEEDED, 600 },
		{ CURLE_AUTH_ERROR, 600 },
		{ CURLE_HTTP3, 600 },
	};
	for (const ResultCase &result : cases)
	{
		EXPECT_EQ(http::StatusFromTransferResult(result.result), result.status) << result.result;
	}
}

// The whole string is compared, and HttpTransferTest expects the same one in the user-agent header
// on the wire, so a version change touches both.
TEST(HttpStatus, TheUserAgentNamesTheBuild)
{
	EXPECT_EQ(http::RequestManager::UserAgent(), "Quarzel/95.0 (LIN32; SSE2; M3) QZLPP/95.0.345R.9");
}
}
