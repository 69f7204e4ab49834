// UpdatePackage: the checks that stand between a downloaded update and the installer. A package is the magic
// "BuTT", the unpacked size (unsigned 32-bit, little-endian) and a bzip2 stream of the program; its origin is
// proven by a detached Ed25519 signature over the package as served.
#pragma once

#include "common/String.h"

#include <functional>
#include <optional>
#include <vector>

namespace UpdatePackage
{
// The largest program that is unpacked; a larger announced size is refused as if memory ran out.
constexpr uint32_t MAXIMUM_UNPACKED_SIZE = uint32_t(256) * 1024 * 1024;

struct Result
{
	// Empty when the package passed every check; else the detail text of the first failure.
	String failure;
	std::vector<char> program;
};

// Fetches the detached signature; empty when there is none. Called only once the package's shape is right.
using SignatureSource = std::function<std::optional<ByteString>()>;

// Checks the length, the magic, the signature against the PEM public key, the room for the program, then unpacks.
Result Unpack(const ByteString &package, const ByteString &publicKey, const SignatureSource &signature);

// True when the 64-byte Ed25519 signature over the data checks out against the PEM public key.
bool SignatureValid(const ByteString &data, const ByteString &signature, const ByteString &publicKey);
}
