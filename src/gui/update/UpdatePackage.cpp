/*
 * Turns a downloaded package into program bytes, or into the text of the first check that failed.
 * Unpack runs the cheap shape checks first, then the signature, and only then acts on the
 * announced size and decompresses. The signature covers the whole package, header included, so the
 * size field is verified along with the stream. Failures travel as text in Result, and an empty
 * text means success.
 */
#include "gui/update/UpdatePackage.h"

#include <bzlib.h>
#include <memory>
#include <new>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace
{
constexpr size_t MINIMUM_LENGTH = 16;
constexpr size_t HEADER_LENGTH = 8;
constexpr size_t SIGNATURE_LENGTH = 64;

// Needs at least 8 bytes, which the length check in Unpack ensures. Bytes 00 00 10 00 give 16 <<
// 16, or 1048576. The cast to unsigned char matters: where char is signed, a byte of 0x80 or more
// would otherwise be sign-extended and set the higher bits.
uint32_t ReadUnpackedSize(const ByteString &package)
{
	auto byte = [&package](size_t index) { return uint32_t(static_cast<unsigned char>(package[index])); };
	return byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
}

UpdatePackage::Result Failure(String failure)
{
	return { std::move(failure), {} };
}

String CheckSignature(const ByteString &package, const ByteString &publicKey,
	const UpdatePackage::SignatureSource &source)
{
	// Tested before the source is called, so no signature is fetched when there is no key to check
	// it with.
	if (publicKey.empty())
	{
		return "No update key set";
	}
	std::optional<ByteString> signature = source();
	if (!signature || signature->empty())
	{
		return "Update signature missing";
	}
	if (!UpdatePackage::SignatureValid(package, *signature, publicKey))
	{
		return "Update signature invalid";
	}
	return String();
}
}

namespace UpdatePackage
{
bool SignatureValid(const ByteString &data, const ByteString &signature, const ByteString &publicKey)
{
	if (signature.size() != SIGNATURE_LENGTH)
	{
		return false;
	}
	std::unique_ptr<BIO, decltype(&BIO_free)> keyText(
		BIO_new_mem_buf(publicKey.data(), static_cast<int>(publicKey.size())), BIO_free);
	if (!keyText)
	{
		return false;
	}
	std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
		PEM_read_bio_PUBKEY(keyText.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
	// A PEM text can hold keys of other kinds, which parse just as well; only Ed25519 is accepted.
	if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
	{
		return false;
	}
	std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
	// The digest argument stays null because Ed25519 does its own hashing, and OpenSSL accepts it
	// only through the one-shot EVP_DigestVerify.
	if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
	{
		return false;
	}
	return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.data()),
			   signature.size(), reinterpret_cast<const unsigned char *>(data.data()), data.size()) == 1;
}

Result Unpack(const ByteString &package, const ByteString &publicKey, const SignatureSource &signature)
{
	if (package.size() < MINIMUM_LENGTH)
	{
		return Failure(String::Build("Unsufficient data, got ", package.size(), " bytes"));
	}
	if (package.compare(0, 4, "BuTT") != 0)
	{
		return Failure("Invalid update format");
	}
	if (String failure = CheckSignature(package, publicKey, signature); !failure.empty())
	{
		return Failure(failure);
	}
	uint32_t size = ReadUnpackedSize(package);
	String allocationFailure = String::Build("Unable to allocate ", size, " bytes of memory for decompression");
	// The 32-bit field can announce almost 4 GiB, so the limit comes before the resize.
	if (size > MAXIMUM_UNPACKED_SIZE)
	{
		return Failure(allocationFailure);
	}
	Result result;
	try
	{
		result.program.resize(size);
	}
	catch (const std::bad_alloc &)
	{
		return Failure(allocationFailure);
	}
	// Goes in as the room in the buffer and comes out as the number of bytes written. A stream
	// longer than announced fails with a bzip2 code; a shorter one succeeds, and the resize below
	// trims the rest.
	unsigned int length = size;
	int code = BZ2_bzBuffToBuffDecompress(result.program.data(), &length,
		const_cast<char *>(package.data() + HEADER_LENGTH), static_cast<unsigned int>(package.size() - HEADER_LENGTH),
		0, 0);
	if (code != BZ_OK)
	{
		return Failure(String::Build("Unable to decompress update: ", code));
	}
	result.program.resize(length);
	return result;
}
}
