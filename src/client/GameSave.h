// GameSave: a simulation held in memory in save form, with its exceptions, readers, writer and transforms.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <json/json.h>

#include "common/Matrix2d.h"
#include "common/String.h"
#include "simulation/Particle.h"
#include "simulation/Sign.h"

struct bson_document;
struct bson_cursor;

// Reading failures. Derives from std::exception only, so callers catch it apart from other runtime errors.
class ParseException : public std::exception
{
public:
	// The codes a reader reports.
	static constexpr int32_t Corrupt = 1;
	static constexpr int32_t WrongVersion = 2;
	static constexpr int32_t InvalidDimensions = 3;
	static constexpr int32_t InternalError = 4;

	ParseException(int code, const String &message);
	const char *what() const noexcept override;

	// UTF-8 of the text given to the constructor.
	ByteString message;
	int32_t code;
};

// Writing failures.
class BuildException : public std::exception
{
public:
	explicit BuildException(const String &message);
	const char *what() const noexcept override;

	ByteString message;
};

// A per-cell map: blockHeight rows of blockWidth values, indexed [y][x]; empty while the content is absent.
template<class Value>
using CellMap = std::vector<std::vector<Value>>;

class GameSave
{
public:
	// Fixed limits of every save: cells of 4 x 4 pixels, at most 153 x 96 cells, one particle per pixel.
	static constexpr int CellSize = 4;
	static constexpr int MaxBlockWidth = 153;
	static constexpr int MaxBlockHeight = 96;
	static constexpr int MaxParticles = MaxBlockWidth * CellSize * MaxBlockHeight * CellSize;
	static constexpr int MaxSigns = 16;

	using PaletteItem = std::pair<ByteString, int32_t>;

	int32_t blockWidth = 0;
	int32_t blockHeight = 0;
	// Set by the readers when the save's version number is above the program's.
	bool fromNewerVersion = false;
	int32_t majorVersion = 0;
	int32_t minorVersion = 0;
	// pressure, velocityX and velocityY hold data.
	bool hasPressure = false;
	bool hasAmbientHeat = false;

	// Records in use at the front of particles.
	int32_t particlesCount = 0;
	// Room for MaxParticles records (not cleared) while the content is present, null otherwise. Positions are
	// pixel coordinates inside the area.
	std::unique_ptr<Particle[]> particles;
	// Wall number per cell (0 none, 1 to 18 the wall table).
	CellMap<unsigned char> blockMap;
	// Meaningful where blockMap holds the fan wall.
	CellMap<float> fanVelX;
	CellMap<float> fanVelY;
	CellMap<float> pressure;
	CellMap<float> velocityX;
	CellMap<float> velocityY;
	// In kelvin.
	CellMap<float> ambientHeat;

	bool waterEEnabled = false;
	bool legacyEnable = false;
	bool gravityEnable = false;
	bool aheatEnable = false;
	bool paused = false;
	int32_t gravityMode = 0;
	int32_t airMode = 0;
	int32_t edgeMode = 0;

	// At most MaxSigns.
	std::vector<Sign> signs;

	// Stick-figure and fighter equipment.
	bool rocketBoots1 = false;
	bool rocketBoots2 = false;
	bool fan1 = false;
	bool fan2 = false;
	std::vector<int32_t> rocketBootsFigh;
	std::vector<int32_t> fanFigh;

	// Element identifier and number in the program that wrote the save.
	std::vector<PaletteItem> palette;
	// Null or an object.
	Json::Value authors;
	// Shift of particle indices in position-map values kept inside particle fields; 8 when the save does not say.
	int32_t pmapbits = 8;

	// particles, the maps and signs are present.
	bool expanded = true;
	// rawData holds the bytes the save was built from.
	bool hasRawData = false;
	// Sum of the translations applied since the last parse, each rotated by the later matrices.
	Vector2d translated = { 0, 0 };
	std::vector<char> rawData;

	// An empty expanded save of that size in cells.
	GameSave(int blockWidth, int blockHeight);
	GameSave(const GameSave &other);
	// Parses at once and stays expanded; a ParseException is printed to standard output and rethrown.
	GameSave(const char *data, int size);
	// Parse at once to validate, then collapse; the content is parsed again on first use.
	explicit GameSave(std::vector<char> data);
	explicit GameSave(std::vector<unsigned char> data);
	GameSave &operator=(const GameSave &) = delete;
	~GameSave();

	bool Collapsed() const;
	void Collapse();
	void EnsureExpanded();
	// Allocates the content for that size; the content must be absent.
	void SetSize(int blockWidth, int blockHeight);
	void FreeContent();
	// The particle array is present and every map has blockHeight rows of blockWidth cells. The size fields are
	// public, and a parse that fails before allocating leaves an expanded save without arrays.
	bool ContentMatchesSize() const;
	void AddParticle(Particle particle);
	void AddSign(const Sign &sign);

	static bool CtypeIsElement(int type, int ctype);
	static bool TmpIsElement(int type);
	static bool Tmp2IsElement(int type, int tmp2);

	// Writing. WriteContainer throws BuildException; the two wrappers print its text and return an empty result.
	std::vector<char> Serialise();
	// A new[] buffer, or null.
	char *SerialiseRaw(unsigned int &size);
	char *WriteContainer(unsigned int &size);
	static void OnBsonBuildError(const char *message);

	// Transforms. Each expands the save first.
	void Transform(Matrix2d matrix, Vector2d translate);
	Vector2d Translate(Vector2d translate);
	void TransformInto(Matrix2d matrix, Vector2d translateReal, Vector2d translate, int newWidth, int newHeight);

	// Authorship record: conversions between the JSON value and its BSON form.
	static void ConvertJsonToBson(bson_document *document, const Json::Value &record, int depth);
	static void ConvertBsonToJson(bson_cursor *cursor, Json::Value &record, int depth);
	static std::set<int32_t> CollectLinkedIds(const Json::Value &record);

	// Reading
	// Fills the save, which is expanded and empty, from bytes in any supported format; throws ParseException.
	void Read(const char *data, int size);
	void ReadCurrent(const char *data, int size);
	void ReadLegacy(const char *data, int size);
	static void OnBsonParseError(const char *message);

private:
	void InitialiseFromBytes();
};
