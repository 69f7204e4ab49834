// Save transforms: rotating, flipping and moving a save's particles, signs and cell maps into a new area.
#include "client/GameSave.h"

#include <algorithm>
#include <cmath>

#include "common/Truncation.h"
#include "simulation/WallType.h"

namespace
{
constexpr int MaxWidth = GameSave::MaxBlockWidth * GameSave::CellSize;
constexpr int MaxHeight = GameSave::MaxBlockHeight * GameSave::CellSize;

Vector2d RoundVector(Vector2d v)
{
	return { std::floor(v.x + 0.5f), std::floor(v.y + 0.5f) };
}

// True when the rounded position lies inside width x height pixels; NaN positions never do.
bool InsideArea(Vector2d position, int width, int height)
{
	return position.x >= 0.0f && position.x < static_cast<float>(width) && position.y >= 0.0f &&
		position.y < static_cast<float>(height);
}

// Where inside an old cell its sample point lies along one axis, chosen from the direction of this move (v) and
// the translation so far (t) so that walls move a whole cell exactly when the content has moved by four pixels.
float CellOffset(float v, float t)
{
	int32_t k = TruncateToInt(t);
	int32_t r = k % 4;
	if (v > 0.0f)
	{
		return (r == 3 || (t < 0.0f && r == 0)) ? 5.6f : 1.6f;
	}
	if (v < 0.0f)
	{
		return (r == -3 || (t > 0.0f && r == 0)) ? -2.4f : 1.6f;
	}
	return 1.6f;
}

void WidenBounds(Vector2d &minimum, Vector2d &maximum, Vector2d position)
{
	minimum.x = std::min(minimum.x, position.x);
	minimum.y = std::min(minimum.y, position.y);
	maximum.x = std::max(maximum.x, position.x);
	maximum.y = std::max(maximum.y, position.y);
}

// The cell count by which the area grows at its back (negative side) and front along one axis, both zero when
// the grown area would not fit the field. Computed in 64 bits: the bounds come from particle positions.
std::pair<int32_t, int32_t> GrowthAlongAxis(float minimum, float maximum, int32_t size, int32_t limit)
{
	int64_t boundary = int64_t(TruncateToInt(maximum / 4.0f)) + 1;
	int64_t back = minimum < 0.0f ? -int64_t(TruncateToInt(std::floor(minimum / 4.0f))) : 0;
	int64_t front = std::max<int64_t>(boundary - size, 0);
	if ((size + back + front) * GameSave::CellSize > limit)
	{
		return { 0, 0 };
	}
	return { static_cast<int32_t>(back), static_cast<int32_t>(front) };
}

template<class Value>
CellMap<Value> EmptyMap(int width, int height)
{
	return CellMap<Value>(height, std::vector<Value>(width, Value(0)));
}

// The new area's rounded position of a point, or false when it falls outside.
bool MapPoint(Matrix2d matrix, Vector2d translateReal, Vector2d point, int width, int height, Vector2d &moved)
{
	moved = RoundVector(Vector2dAdd(Matrix2dMultiplyVector(matrix, point), translateReal));
	return InsideArea(moved, width, height);
}

// A sign that leaves the area keeps its place in the list with an empty text, which the writer leaves out.
void MoveSigns(std::vector<Sign> &signs, Matrix2d matrix, Vector2d translateReal, int width, int height)
{
	for (Sign &sign : signs)
	{
		Vector2d moved;
		if (!MapPoint(matrix, translateReal, { float(sign.x), float(sign.y) }, width, height, moved))
		{
			sign.text.clear();
			continue;
		}
		sign.x = static_cast<int32_t>(moved.x);
		sign.y = static_cast<int32_t>(moved.y);
	}
}

// A particle that leaves the area keeps its slot with type 0, so particlesCount stays as it was.
void MoveParticles(GameSave &save, Matrix2d matrix, Vector2d translateReal, int width, int height)
{
	int count = std::clamp(save.particlesCount, 0, GameSave::MaxParticles);
	for (int i = 0; i < count; i++)
	{
		Particle &particle = save.particles[i];
		if (particle.type == 0)
		{
			continue;
		}
		Vector2d moved;
		if (!MapPoint(matrix, translateReal, { particle.x, particle.y }, width, height, moved))
		{
			particle.type = 0;
			continue;
		}
		particle.x = moved.x;
		particle.y = moved.y;
		Vector2d velocity = Matrix2dMultiplyVector(matrix, { particle.vx, particle.vy });
		particle.vx = velocity.x;
		particle.vy = velocity.y;
	}
}

struct CellMaps
{
	CellMap<unsigned char> blockMap;
	CellMap<float> fanVelX, fanVelY, pressure, velocityX, velocityY, ambientHeat;

	CellMaps(int width, int height)
		: blockMap(EmptyMap<unsigned char>(width, height)), fanVelX(EmptyMap<float>(width, height)),
		  fanVelY(EmptyMap<float>(width, height)), pressure(EmptyMap<float>(width, height)),
		  velocityX(EmptyMap<float>(width, height)), velocityY(EmptyMap<float>(width, height)),
		  ambientHeat(EmptyMap<float>(width, height))
	{
	}
};

// Each old cell is sampled at one point, offset inside it, and lands on the new cell under that point; later
// cells win. Air velocities are copied as they are, fan velocities turn with the matrix.
CellMaps MoveCells(const GameSave &save, Matrix2d matrix, Vector2d translateReal, Vector2d offset, int width,
	int height)
{
	CellMaps moved(width, height);
	for (int y = 0; y < save.blockHeight; y++)
	{
		for (int x = 0; x < save.blockWidth; x++)
		{
			Vector2d sample = { float(x * GameSave::CellSize) + offset.x, float(y * GameSave::CellSize) + offset.y };
			Vector2d target = Vector2dAdd(Matrix2dMultiplyVector(matrix, sample), translateReal);
			Vector2d cell = { target.x / GameSave::CellSize, target.y / GameSave::CellSize };
			if (!(target.x >= 0.0f && target.y >= 0.0f && cell.x < float(width) && cell.y < float(height)))
			{
				continue;
			}
			auto nx = static_cast<int>(cell.x);
			auto ny = static_cast<int>(cell.y);
			unsigned char wall = save.blockMap[y][x];
			if (wall != 0)
			{
				moved.blockMap[ny][nx] = wall;
			}
			if (wall == WL_FAN)
			{
				Vector2d fan = Matrix2dMultiplyVector(matrix, { save.fanVelX[y][x], save.fanVelY[y][x] });
				moved.fanVelX[ny][nx] = fan.x;
				moved.fanVelY[ny][nx] = fan.y;
			}
			moved.pressure[ny][nx] = save.pressure[y][x];
			moved.velocityX[ny][nx] = save.velocityX[y][x];
			moved.velocityY[ny][nx] = save.velocityY[y][x];
			moved.ambientHeat[ny][nx] = save.ambientHeat[y][x];
		}
	}
	return moved;
}
}

void GameSave::Transform(Matrix2d matrix, Vector2d translate)
{
	EnsureExpanded();
	float right = static_cast<float>(blockWidth * CellSize - 1);
	float bottom = static_cast<float>(blockHeight * CellSize - 1);
	const Vector2d corners[] = { { 0, 0 }, { right, 0 }, { 0, bottom }, { right, bottom } };
	Vector2d first = Matrix2dMultiplyVector(matrix, corners[0]);
	Vector2d minimum = first;
	Vector2d maximum = first;
	for (Vector2d corner : corners)
	{
		WidenBounds(minimum, maximum, Matrix2dMultiplyVector(matrix, corner));
	}
	Vector2d topLeft = RoundVector(minimum);
	Vector2d bottomRight = RoundVector(maximum);
	Vector2d translateReal = Vector2dSubtract(translate, topLeft);
	int newWidth = TruncateToInt(bottomRight.x + 1.0f - topLeft.x);
	int newHeight = TruncateToInt(bottomRight.y + 1.0f - topLeft.y);
	TransformInto(matrix, translateReal, translate, newWidth, newHeight);
}

Vector2d GameSave::Translate(Vector2d translate)
{
	EnsureExpanded();
	Vector2d minimum = { 0, 0 };
	Vector2d maximum = { 0, 0 };
	for (const Sign &sign : signs)
	{
		Vector2d position = { static_cast<float>(sign.x), static_cast<float>(sign.y) };
		WidenBounds(minimum, maximum, RoundVector(Vector2dAdd(position, translate)));
	}
	int count = particles ? std::clamp(particlesCount, 0, MaxParticles) : 0;
	for (int i = 0; i < count; i++)
	{
		const Particle &particle = particles[i];
		if (particle.type != 0)
		{
			WidenBounds(minimum, maximum, RoundVector(Vector2dAdd({ particle.x, particle.y }, translate)));
		}
	}
	auto [backX, frontX] = GrowthAlongAxis(minimum.x, maximum.x, blockWidth, MaxWidth);
	auto [backY, frontY] = GrowthAlongAxis(minimum.y, maximum.y, blockHeight, MaxHeight);
	Vector2d back = { static_cast<float>(backX * CellSize), static_cast<float>(backY * CellSize) };
	Vector2d front = { static_cast<float>(frontX * CellSize), static_cast<float>(frontY * CellSize) };
	Vector2d translateReal = Vector2dAdd(translate, back);
	TransformInto(Matrix2dMake(1, 0, 0, 1), translateReal, translate, (blockWidth + backX + frontX) * CellSize,
		(blockHeight + backY + frontY) * CellSize);
	return Vector2dSubtract(front, back);
}

// Particles and signs must end inside the new cells, not merely inside newWidth x newHeight pixels, because the
// writer and the loader take every kept position as one inside the area; the two agree whenever the size is a
// whole number of cells, as it is for quarter turns, flips and translations.
void GameSave::TransformInto(Matrix2d matrix, Vector2d translateReal, Vector2d translate, int newWidth, int newHeight)
{
	EnsureExpanded();
	// A save whose arrays do not match its size (a parse that failed before allocating) is left alone.
	if (!ContentMatchesSize())
	{
		return;
	}
	int newBlockWidth = std::clamp(newWidth, 0, MaxWidth) / CellSize;
	int newBlockHeight = std::clamp(newHeight, 0, MaxHeight) / CellSize;
	MoveSigns(signs, matrix, translateReal, newBlockWidth * CellSize, newBlockHeight * CellSize);
	MoveParticles(*this, matrix, translateReal, newBlockWidth * CellSize, newBlockHeight * CellSize);
	Vector2d offset = { CellOffset(translate.x, translated.x), CellOffset(translate.y, translated.y) };
	CellMaps moved = MoveCells(*this, matrix, translateReal, offset, newBlockWidth, newBlockHeight);

	translated = Vector2dAdd(Matrix2dMultiplyVector(matrix, translated), translate);
	blockWidth = newBlockWidth;
	blockHeight = newBlockHeight;
	blockMap = std::move(moved.blockMap);
	fanVelX = std::move(moved.fanVelX);
	fanVelY = std::move(moved.fanVelY);
	pressure = std::move(moved.pressure);
	velocityX = std::move(moved.velocityX);
	velocityY = std::move(moved.velocityY);
	ambientHeat = std::move(moved.ambientHeat);
}
