// Update packages for the tests: a bzip2 stream behind the "BuTT" header, Ed25519 keys made by openssl in the
// test's folder, detached signatures over the package's bytes, and the service's replies that carry them.
#pragma once

#include "FakeService.h"
#include "WebCallSupport.h"

#include <bzlib.h>

#include <filesystem>
#include <string>

namespace update_package
{
// The package of the program with the size its header announces.
inline std::string Package(const std::string &program, uint32_t announcedSize)
{
	std::string stream(program.size() + 1024, '\0');
	unsigned int length = static_cast<unsigned int>(stream.size());
	EXPECT_EQ(BZ2_bzBuffToBuffCompress(stream.data(), &length, const_cast<char *>(program.data()),
				  static_cast<unsigned int>(program.size()), 9, 0, 0),
		BZ_OK);
	stream.resize(length);
	std::string header = "BuTT";
	for (int shift = 0; shift < 32; shift += 8)
	{
		header += char(announcedSize >> shift & 0xFF);
	}
	return header + stream;
}

inline std::string Reply(const std::string &body)
{
	return R"({"body_base64": ")" + web_call::Base64(body) + R"("})";
}

// Makes the key pair <name>.key and <name>.pub (PEM) in the folder.
inline void MakeKey(const std::filesystem::path &folder, const std::string &name)
{
	std::filesystem::path output = folder / "openssl.log";
	std::filesystem::path key = folder / (name + ".key");
	ASSERT_EQ(fake_service::Run({ "openssl", "genpkey", "-algorithm", "ed25519", "-out", key }, output), 0);
	ASSERT_EQ(fake_service::Run({ "openssl", "pkey", "-in", key, "-pubout", "-out", folder / (name + ".pub") }, output),
		0);
}

// The 64-byte signature of the bytes by the named key.
inline std::string Sign(const std::filesystem::path &folder, const std::string &bytes, const std::string &signer)
{
	std::filesystem::path data = folder / "signed.bin";
	std::filesystem::path signature = folder / "signed.sig";
	WriteTextFile(data, bytes);
	EXPECT_EQ(fake_service::Run({ "openssl", "pkeyutl", "-sign", "-rawin", "-inkey", folder / (signer + ".key"), "-in",
					  data, "-out", signature },
				  folder / "openssl.log"),
		0);
	return ReadTextFile(signature);
}

// The reply script serving the package and, at its address + ".sig", the signature reply.
inline std::string Script(const std::string &path, const std::string &package, const std::string &signatureReply)
{
	return "{\"" + path + "\": " + Reply(package) + ", \"" + path + ".sig\": " + signatureReply + "}";
}
}
