// The air step (pressure and velocity) and the ambient-heat step of the field's air.
#include "simulation/AirModel.h"

#include "common/GlobalRandom.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include "simulation/WallType.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace
{
constexpr float DEFAULT_AMBIENT_AIR_TEMP = 295.15f;

// Border damping: pressure in the outer three columns on the left, two on the right and likewise rows;
// velocities in the outer two on each side.
constexpr float BORDER_PRESSURE_DAMPING = 0.8f;
constexpr float BORDER_VELOCITY_DAMPING = 0.9f;
constexpr int BORDER_PRESSURE_COLUMNS[] = { 0, 1, 2, XCELLS - 2, XCELLS - 1 };
constexpr int BORDER_PRESSURE_ROWS[] = { 0, 1, 2, YCELLS - 2, YCELLS - 1 };
constexpr int BORDER_VELOCITY_COLUMNS[] = { 0, 1, XCELLS - 2, XCELLS - 1 };
constexpr int BORDER_VELOCITY_ROWS[] = { 0, 1, YCELLS - 2, YCELLS - 1 };

constexpr float PRESSURE_RETENTION = 0.9999f;
constexpr float DIVERGENCE_TO_PRESSURE = 0.3f;
constexpr float VELOCITY_RETENTION = 0.999f;
constexpr float GRADIENT_TO_VELOCITY = 0.4f;

// Semi-Lagrangian advection: the source lies 0.7 of the smoothed velocity upstream, and the new value
// is 0.7 of the smoothed value plus 0.3 of the value interpolated at the source.
constexpr float ADVECTION_DISTANCE = 0.7f;
constexpr float ADVECTED_SHARE = 0.3f;

constexpr float AIR_LIMIT = 256.0f;
constexpr int ADVECTED_LANES = 4;
constexpr float HOT_AIR_LIFT = 0.0002f;

// Heat-holding particles are counted with a chance out of this.
constexpr uint32_t HEAT_CONDUCT_RANGE = 250;
constexpr int HEAT_SWITCH_CONDUCTING_LIFE = 10;

float ClampAir(float value)
{
	if (value > AIR_LIMIT)
	{
		return AIR_LIMIT;
	}
	if (value < -AIR_LIMIT)
	{
		return -AIR_LIMIT;
	}
	return value;
}

// Weights of the four cells around (sourceX, sourceY) = (i + fx, j + fy).
struct Bilinear
{
	int i, j;
	float fx, fy;

	float Weight(int cornerX, int cornerY) const
	{
		float wx = cornerX ? fx : 1.0f - fx;
		float wy = cornerY ? fy : 1.0f - fy;
		return wx * wy;
	}

	template<class Sample>
	float Interpolate(Sample sample) const
	{
		return Weight(0, 0) * sample(j, i) + Weight(1, 0) * sample(j, i + 1) + Weight(0, 1) * sample(j + 1, i) +
			Weight(1, 1) * sample(j + 1, i + 1);
	}
};

void IncrementHeatCount(uint8_t &cell)
{
	if (!(cell & BLOCK_AIR_HEAT_BIT))
	{
		cell++;
	}
}
}

AirModel::AirModel(Simulation &simulation) :
	sim(simulation),
	airMode(AIR_MODE_ON),
	ambientAirTemp(DEFAULT_AMBIENT_AIR_TEMP),
	wallMap(nullptr),
	electricityMap(nullptr),
	fanVelocityX(nullptr),
	fanVelocityY(nullptr)
{
	std::memset(velocityX, 0, sizeof(velocityX));
	std::memset(newVelocityX, 0, sizeof(newVelocityX));
	std::memset(velocityY, 0, sizeof(velocityY));
	std::memset(newVelocityY, 0, sizeof(newVelocityY));
	std::memset(pressure, 0, sizeof(pressure));
	std::memset(newPressure, 0, sizeof(newPressure));
	std::memset(ambientHeat, 0, sizeof(ambientHeat));
	std::memset(newAmbientHeat, 0, sizeof(newAmbientHeat));
	std::memset(blockAir, 0, sizeof(blockAir));
	std::memset(blockAirHeat, 0, sizeof(blockAirHeat));
	MakeKernel();
}

// Gaussian weights e^-(2 (dx^2 + dy^2)), normalised by the reciprocal of their sum.
void AirModel::MakeKernel()
{
	float sum = 0.0f;
	for (int dy = -1; dy <= 1; dy++)
	{
		for (int dx = -1; dx <= 1; dx++)
		{
			kernel[dy + 1][dx + 1] = std::exp(-2.0f * float(dx * dx + dy * dy));
			sum += kernel[dy + 1][dx + 1];
		}
	}
	float reciprocal = 1.0f / sum;
	for (auto &row : kernel)
	{
		for (float &weight : row)
		{
			weight *= reciprocal;
		}
	}
}

void AirModel::Clear()
{
	std::memset(pressure, 0, sizeof(pressure));
	std::memset(velocityY, 0, sizeof(velocityY));
	std::memset(velocityX, 0, sizeof(velocityX));
}

void AirModel::SetAmbientHeatAll()
{
	for (auto &row : ambientHeat)
	{
		for (float &cell : row)
		{
			cell = ambientAirTemp;
		}
	}
}

void AirModel::Invert()
{
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			pressure[y][x] = -pressure[y][x];
			velocityX[y][x] = -velocityX[y][x];
			velocityY[y][x] = -velocityY[y][x];
		}
	}
}

// Rows that are quiet, with quiet neighbours and no fan, come out of every stage as +0 again and are
// left as they are.
void AirModel::UpdateAir()
{
	if (airMode == AIR_MODE_NO_UPDATE)
	{
		return;
	}
	DampBorder();
	ClearBlockedFaces();
	QuietRows quiet = FindQuietRows();
	PressureFromDivergence(quiet);
	VelocityFromGradient(quiet);
	QuietRows still = FindStillRows(quiet);
	for (int y = 0; y < YCELLS; y++)
	{
		if (still[y])
		{
			continue;
		}
		SmoothRow(y);
		int x = 0;
		if (airMode == AIR_MODE_ON)
		{
			for (; x + ADVECTED_LANES <= XCELLS; x += ADVECTED_LANES)
			{
				AdvectFourCells(x, y);
			}
		}
		for (; x < XCELLS; x++)
		{
			AdvectCell(x, y);
		}
	}
	for (int y = 0; y < YCELLS; y++)
	{
		if (still[y])
		{
			continue;
		}
		std::memcpy(velocityX[y], newVelocityX[y], sizeof(velocityX[y]));
		std::memcpy(velocityY[y], newVelocityY[y], sizeof(velocityY[y]));
		std::memcpy(pressure[y], newPressure[y], sizeof(pressure[y]));
	}
}

// Columns first, then rows, so the corner cells are damped twice.
void AirModel::DampBorder()
{
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x : BORDER_PRESSURE_COLUMNS)
		{
			pressure[y][x] *= BORDER_PRESSURE_DAMPING;
		}
	}
	for (int y : BORDER_PRESSURE_ROWS)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			pressure[y][x] *= BORDER_PRESSURE_DAMPING;
		}
	}
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x : BORDER_VELOCITY_COLUMNS)
		{
			velocityX[y][x] *= BORDER_VELOCITY_DAMPING;
			velocityY[y][x] *= BORDER_VELOCITY_DAMPING;
		}
	}
	for (int y : BORDER_VELOCITY_ROWS)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			velocityX[y][x] *= BORDER_VELOCITY_DAMPING;
			velocityY[y][x] *= BORDER_VELOCITY_DAMPING;
		}
	}
}

// A blocked cell lets no air through any of its faces: its own velocities and those of the faces
// shared with the cells to its left and above are zeroed. Eight cells are tested at once, as blocked cells are few.
void AirModel::ClearBlockedFaces()
{
	constexpr int GROUP = 8;
	static_assert((XCELLS - 1) % GROUP == 0);
	for (int y = 1; y < YCELLS; y++)
	{
		for (int first = 1; first < XCELLS; first += GROUP)
		{
			uint64_t group;
			std::memcpy(&group, &blockAir[y][first], sizeof(group));
			if (!group)
			{
				continue;
			}
			for (int x = first; x < first + GROUP; x++)
			{
				if (blockAir[y][x])
				{
					velocityX[y][x] = 0.0f;
					velocityX[y][x - 1] = 0.0f;
					velocityY[y][x] = 0.0f;
					velocityY[y - 1][x] = 0.0f;
				}
			}
		}
	}
}

namespace
{
// The three maps' rows are taken together so that one pass of the loop covers four cells of each.
bool RowsArePositiveZero(const float (&first)[XCELLS], const float (&second)[XCELLS], const float (&third)[XCELLS])
{
	constexpr int LANES = 4;
	auto quad = [](const float (&row)[XCELLS], int x) {
		return _mm_loadu_si128(reinterpret_cast<const __m128i *>(&row[x]));
	};
	__m128i any = _mm_setzero_si128();
	int x = 0;
	for (; x + LANES <= XCELLS; x += LANES)
	{
		any = _mm_or_si128(any, _mm_or_si128(quad(first, x), _mm_or_si128(quad(second, x), quad(third, x))));
	}
	uint32_t rest = 0;
	for (; x < XCELLS; x++)
	{
		rest |= std::bit_cast<uint32_t>(first[x]) | std::bit_cast<uint32_t>(second[x]) | std::bit_cast<uint32_t>(third[x]);
	}
	return !rest && _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF;
}
}

AirModel::QuietRows AirModel::FindQuietRows() const
{
	QuietRows quiet;
	for (int y = 0; y < YCELLS; y++)
	{
		quiet[y] = RowsArePositiveZero(pressure[y], velocityX[y], velocityY[y]);
	}
	return quiet;
}

// A quiet row below a quiet row has no inflow, and 0.9999 x +0 + 0.3 x (+0 - +0 + +0 - +0) is +0: it is skipped.
// Every other row may change, so it stays quiet only if both were. Rows go from the bottom up so that each one
// still sees the flag the row above came in with.
void AirModel::PressureFromDivergence(QuietRows &quiet)
{
	for (int y = YCELLS - 1; y >= 1; y--)
	{
		if (quiet[y] && quiet[y - 1])
		{
			continue;
		}
		quiet[y] = false;
		for (int x = 1; x < XCELLS; x++)
		{
			float inflow = (velocityY[y - 1][x] - velocityY[y][x]) + (velocityX[y][x - 1] - velocityX[y][x]);
			pressure[y][x] = PRESSURE_RETENTION * pressure[y][x] + DIVERGENCE_TO_PRESSURE * inflow;
		}
	}
}

namespace
{
// All-ones lanes for the four cells from blockAir[y][x] that stop air.
__m128 BlockedLanes(const AirModel::CellBytes &blockAir, int x, int y)
{
	int32_t bytes;
	std::memcpy(&bytes, &blockAir[y][x], sizeof(bytes));
	const __m128i zero = _mm_setzero_si128();
	__m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
	return _mm_castsi128_ps(_mm_cmpgt_epi32(wide, zero));
}
}

// Four cells at a time: no cell reads another's new velocity, and each lane does the scalar operations in their
// order. A face next to a blocked cell carries no air. A quiet row above a quiet row keeps its +0 velocities
// (0.999 x +0 + 0.4 x (+0 - +0)) and is skipped; it stays quiet only if both were.
void AirModel::VelocityFromGradient(QuietRows &quiet)
{
	constexpr int LANES = 4;
	static_assert((XCELLS - 1) % LANES == 0);
	const __m128 retention = _mm_set1_ps(VELOCITY_RETENTION);
	const __m128 gradientShare = _mm_set1_ps(GRADIENT_TO_VELOCITY);
	for (int y = 0; y < YCELLS - 1; y++)
	{
		if (quiet[y] && quiet[y + 1])
		{
			continue;
		}
		quiet[y] = false;
		for (int x = 0; x < XCELLS - 1; x += LANES)
		{
			__m128 own = _mm_loadu_ps(&pressure[y][x]);
			__m128 towardRight = _mm_sub_ps(own, _mm_loadu_ps(&pressure[y][x + 1]));
			__m128 towardBelow = _mm_sub_ps(own, _mm_loadu_ps(&pressure[y + 1][x]));
			__m128 newX = _mm_add_ps(_mm_mul_ps(retention, _mm_loadu_ps(&velocityX[y][x])),
				_mm_mul_ps(gradientShare, towardRight));
			__m128 newY = _mm_add_ps(_mm_mul_ps(retention, _mm_loadu_ps(&velocityY[y][x])),
				_mm_mul_ps(gradientShare, towardBelow));
			__m128 blocked = BlockedLanes(blockAir, x, y);
			__m128 closedX = _mm_or_ps(blocked, BlockedLanes(blockAir, x + 1, y));
			__m128 closedY = _mm_or_ps(blocked, BlockedLanes(blockAir, x, y + 1));
			_mm_storeu_ps(&velocityX[y][x], _mm_andnot_ps(closedX, newX));
			_mm_storeu_ps(&velocityY[y][x], _mm_andnot_ps(closedY, newY));
		}
	}
}

// A still row is quiet between quiet neighbours and has no fan. Its smoothed values are sums of weight x +0
// on +0, so +0; its sources are the cells themselves, weighted 1, 0, 0 and 0 on corners of +0, so the advected
// values are 0.7 x +0 + 0.3 x (a zero of either sign), +0 again in every air mode. The row keeps what it has.
AirModel::QuietRows AirModel::FindStillRows(const QuietRows &quiet) const
{
	QuietRows still;
	for (int y = 0; y < YCELLS; y++)
	{
		bool calm = quiet[y] && (y == 0 || quiet[y - 1]) && (y == YCELLS - 1 || quiet[y + 1]);
		still[y] = calm && !std::memchr(wallMap[y], WL_FAN, XCELLS);
	}
	return still;
}

// The smoothed values go to the new maps first; advection reads only the old maps, so no cell sees
// another cell's result. Cells at least two columns from the edge take the quicker path; both paths add the
// same terms in the same order.
void AirModel::SmoothRow(int y)
{
	for (int x : { 0, 1, XCELLS - 2, XCELLS - 1 })
	{
		SmoothBorderCell(x, y);
	}
	SmoothInteriorRow(y);
}

void AirModel::SmoothBorderCell(int x, int y)
{
	float dx = 0.0f;
	float dy = 0.0f;
	float dp = 0.0f;
	for (int ky = -1; ky <= 1; ky++)
	{
		for (int kx = -1; kx <= 1; kx++)
		{
			int nx = x + kx;
			int ny = y + ky;
			bool own = nx >= 1 && nx <= XCELLS - 2 && ny >= 1 && ny <= YCELLS - 2 && !blockAir[ny][nx];
			if (!own)
			{
				nx = x;
				ny = y;
			}
			float weight = kernel[ky + 1][kx + 1];
			dx += weight * velocityX[ny][nx];
			dy += weight * velocityY[ny][nx];
			dp += weight * pressure[ny][nx];
		}
	}
	newVelocityX[y][x] = dx;
	newVelocityY[y][x] = dy;
	newPressure[y][x] = dp;
}

namespace
{
// Whether any of the 3 x 6 cells around four cells from (x, y) stops air. The 8-byte loads stay inside the map:
// the last one starts in the second-to-last row.
bool NeighbourhoodBlocked(const AirModel::CellBytes &blockAir, int x, int y)
{
	constexpr uint64_t SIX_CELLS = 0xFFFFFFFFFFFFull;
	uint64_t any = 0;
	for (int ny = y - 1; ny <= y + 1; ny++)
	{
		uint64_t row;
		std::memcpy(&row, &blockAir[ny][x - 1], sizeof(row));
		any |= row;
	}
	return any & SIX_CELLS;
}
}

namespace
{
// Rows whose cells may give their own values to a neighbour's smoothing.
bool SmoothingRow(int y)
{
	return y >= 1 && y <= YCELLS - 2;
}
}

// A blocked neighbour, or one in the outer rows or beyond, contributes the cell's own value. Four cells at a time:
// each lane does the same multiplications and additions in the same order as the scalar path, so the sums are
// identical.
void AirModel::SmoothInteriorRow(int y)
{
	constexpr int LANES = 4;
	constexpr int FIRST = 2;
	constexpr int LAST = XCELLS - 3;
	__m128 weights[3][3];
	for (int ky = 0; ky < 3; ky++)
	{
		for (int kx = 0; kx < 3; kx++)
		{
			weights[ky][kx] = _mm_set1_ps(kernel[ky][kx]);
		}
	}
	bool outerRows = !SmoothingRow(y - 1) || !SmoothingRow(y + 1);
	int x = FIRST;
	for (; x + LANES - 1 <= LAST; x += LANES)
	{
		__m128 ownX = _mm_loadu_ps(&velocityX[y][x]);
		__m128 ownY = _mm_loadu_ps(&velocityY[y][x]);
		__m128 ownP = _mm_loadu_ps(&pressure[y][x]);
		__m128 dx = _mm_setzero_ps();
		__m128 dy = _mm_setzero_ps();
		__m128 dp = _mm_setzero_ps();
		bool open = !outerRows && !NeighbourhoodBlocked(blockAir, x, y);
		for (int ky = 0; ky < 3; ky++)
		{
			int ny = y + ky - 1;
			bool rowGives = SmoothingRow(ny);
			for (int kx = 0; kx < 3; kx++)
			{
				int nx = x + kx - 1;
				__m128 weight = weights[ky][kx];
				if (open)
				{
					dx = _mm_add_ps(dx, _mm_mul_ps(weight, _mm_loadu_ps(&velocityX[ny][nx])));
					dy = _mm_add_ps(dy, _mm_mul_ps(weight, _mm_loadu_ps(&velocityY[ny][nx])));
					dp = _mm_add_ps(dp, _mm_mul_ps(weight, _mm_loadu_ps(&pressure[ny][nx])));
					continue;
				}
				if (!rowGives)
				{
					dx = _mm_add_ps(dx, _mm_mul_ps(weight, ownX));
					dy = _mm_add_ps(dy, _mm_mul_ps(weight, ownY));
					dp = _mm_add_ps(dp, _mm_mul_ps(weight, ownP));
					continue;
				}
				__m128 blocked = BlockedLanes(blockAir, nx, ny);
				auto pick = [blocked](__m128 own, const float *neighbour) {
					return _mm_or_ps(_mm_and_ps(blocked, own), _mm_andnot_ps(blocked, _mm_loadu_ps(neighbour)));
				};
				dx = _mm_add_ps(dx, _mm_mul_ps(weight, pick(ownX, &velocityX[ny][nx])));
				dy = _mm_add_ps(dy, _mm_mul_ps(weight, pick(ownY, &velocityY[ny][nx])));
				dp = _mm_add_ps(dp, _mm_mul_ps(weight, pick(ownP, &pressure[ny][nx])));
			}
		}
		_mm_storeu_ps(&newVelocityX[y][x], dx);
		_mm_storeu_ps(&newVelocityY[y][x], dy);
		_mm_storeu_ps(&newPressure[y][x], dp);
	}
	for (; x <= LAST; x++)
	{
		SmoothBorderCell(x, y);
	}
}

void AirModel::AdvectCell(int x, int y)
{
	float dx = newVelocityX[y][x];
	float dy = newVelocityY[y][x];
	float dp = newPressure[y][x];
	float sourceX = float(x) - ADVECTION_DISTANCE * dx;
	float sourceY = float(y) - ADVECTION_DISTANCE * dy;
	bool fast = ADVECTION_DISTANCE * dx > 1.0f || ADVECTION_DISTANCE * dy > 1.0f;
	if (fast && sourceX >= 2.0f && sourceX < float(XCELLS - 2) && sourceY >= 2.0f && sourceY < float(YCELLS - 2))
	{
		WalkToFirstWall(x, y, dx, dy, sourceX, sourceY);
	}

	float newX = dx;
	float newY = dy;
	int i = int(sourceX);
	int j = int(sourceY);
	if (!blockAir[y][x] && i >= 2 && i <= XCELLS - 3 && j >= 2 && j <= YCELLS - 3)
	{
		Bilinear source{ i, j, sourceX - float(i), sourceY - float(j) };
		float carriedX = source.Interpolate([this](int row, int column) { return velocityX[row][column]; });
		float carriedY = source.Interpolate([this](int row, int column) { return velocityY[row][column]; });
		newX = ADVECTION_DISTANCE * dx + ADVECTED_SHARE * carriedX;
		newY = ADVECTION_DISTANCE * dy + ADVECTED_SHARE * carriedY;
	}

	if (wallMap[y][x] == WL_FAN)
	{
		newX += fanVelocityX[y][x];
		newY += fanVelocityY[y][x];
	}

	newX = ClampAir(newX);
	newY = ClampAir(newY);
	dp = ClampAir(dp);

	if (airMode == AIR_MODE_PRESSURE_OFF || airMode == AIR_MODE_OFF)
	{
		dp = 0.0f;
	}
	if (airMode == AIR_MODE_VELOCITY_OFF || airMode == AIR_MODE_OFF)
	{
		newX = 0.0f;
		newY = 0.0f;
	}

	newVelocityX[y][x] = newX;
	newVelocityY[y][x] = newY;
	newPressure[y][x] = dp;
}

namespace
{
// min and max pick their first operand only if it is strictly below or above the second, which is ClampAir's test,
// NaN and all.
__m128 ClampAirLanes(__m128 value)
{
	return _mm_max_ps(_mm_set1_ps(-AIR_LIMIT), _mm_min_ps(_mm_set1_ps(AIR_LIMIT), value));
}

// The four corner samples of each lane, in the lane order of the weights.
struct Corners
{
	__m128 topLeft, topRight, bottomLeft, bottomRight;
};

// The two corners of a row sit side by side: one 64-bit load per lane and row, then a transpose. The cells are the
// top-left corners as indices into the map read as one run, the same for every map.
[[gnu::always_inline]] inline Corners GatherCorners(const float *map, const int (&cells)[4])
{
	auto pair = [&](int lane, int down) {
		double bits;
		std::memcpy(&bits, &map[cells[lane] + down * XCELLS], sizeof(bits));
		return _mm_castpd_ps(_mm_set_sd(bits));
	};
	__m128 top01 = _mm_movelh_ps(pair(0, 0), pair(1, 0));
	__m128 top23 = _mm_movelh_ps(pair(2, 0), pair(3, 0));
	__m128 bottom01 = _mm_movelh_ps(pair(0, 1), pair(1, 1));
	__m128 bottom23 = _mm_movelh_ps(pair(2, 1), pair(3, 1));
	return {
		_mm_shuffle_ps(top01, top23, _MM_SHUFFLE(2, 0, 2, 0)),
		_mm_shuffle_ps(top01, top23, _MM_SHUFFLE(3, 1, 3, 1)),
		_mm_shuffle_ps(bottom01, bottom23, _MM_SHUFFLE(2, 0, 2, 0)),
		_mm_shuffle_ps(bottom01, bottom23, _MM_SHUFFLE(3, 1, 3, 1)),
	};
}

// j x XCELLS + i in each lane; both fit in 16 bits, so the 16-bit multiply-add forms the product.
__m128i CellIndices(__m128i columnIndex, __m128i rowIndex)
{
	return _mm_add_epi32(_mm_madd_epi16(rowIndex, _mm_set1_epi32(XCELLS)), columnIndex);
}
}

// The common case of AdvectCell for four cells of a row at once, with the air fully on: no lane walks to a
// wall, is blocked, takes fan velocity or has its source outside the interpolation area. Any other group
// goes cell by cell. Each lane does the scalar path's operations in its order.
void AirModel::AdvectFourCells(int x, int y)
{
	__m128 dx = _mm_loadu_ps(&newVelocityX[y][x]);
	__m128 dy = _mm_loadu_ps(&newVelocityY[y][x]);
	__m128 dp = _mm_loadu_ps(&newPressure[y][x]);
	const __m128 distance = _mm_set1_ps(ADVECTION_DISTANCE);
	const __m128 one = _mm_set1_ps(1.0f);
	__m128 columns = _mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
	__m128 rows = _mm_cvtepi32_ps(_mm_set1_epi32(y));
	__m128 carriedByX = _mm_mul_ps(distance, dx);
	__m128 carriedByY = _mm_mul_ps(distance, dy);
	__m128 sourceX = _mm_sub_ps(columns, carriedByX);
	__m128 sourceY = _mm_sub_ps(rows, carriedByY);
	__m128 fast = _mm_or_ps(_mm_cmpgt_ps(carriedByX, one), _mm_cmpgt_ps(carriedByY, one));
	__m128i columnIndex = _mm_cvttps_epi32(sourceX);
	__m128i rowIndex = _mm_cvttps_epi32(sourceY);
	__m128i outside = _mm_or_si128(
		_mm_or_si128(_mm_cmplt_epi32(columnIndex, _mm_set1_epi32(2)), _mm_cmpgt_epi32(columnIndex, _mm_set1_epi32(XCELLS - 3))),
		_mm_or_si128(_mm_cmplt_epi32(rowIndex, _mm_set1_epi32(2)), _mm_cmpgt_epi32(rowIndex, _mm_set1_epi32(YCELLS - 3))));
	int32_t blocked;
	int32_t walls;
	std::memcpy(&blocked, &blockAir[y][x], sizeof(blocked));
	std::memcpy(&walls, &wallMap[y][x], sizeof(walls));
	__m128i fans = _mm_cmpeq_epi8(_mm_cvtsi32_si128(walls), _mm_set1_epi8(char(WL_FAN)));
	if (blocked || (_mm_movemask_epi8(fans) & 0xF) || _mm_movemask_ps(fast) || _mm_movemask_epi8(outside))
	{
		for (int cell = x; cell < x + ADVECTED_LANES; cell++)
		{
			AdvectCell(cell, y);
		}
		return;
	}
	int cells[4];
	_mm_storeu_si128(reinterpret_cast<__m128i *>(cells), CellIndices(columnIndex, rowIndex));
	__m128 fx = _mm_sub_ps(sourceX, _mm_cvtepi32_ps(columnIndex));
	__m128 fy = _mm_sub_ps(sourceY, _mm_cvtepi32_ps(rowIndex));
	__m128 left = _mm_sub_ps(one, fx);
	__m128 top = _mm_sub_ps(one, fy);
	__m128 topLeft = _mm_mul_ps(left, top);
	__m128 topRight = _mm_mul_ps(fx, top);
	__m128 bottomLeft = _mm_mul_ps(left, fy);
	__m128 bottomRight = _mm_mul_ps(fx, fy);
	auto interpolate = [&](const Corners &corners) {
		__m128 sum = _mm_add_ps(_mm_mul_ps(topLeft, corners.topLeft), _mm_mul_ps(topRight, corners.topRight));
		sum = _mm_add_ps(sum, _mm_mul_ps(bottomLeft, corners.bottomLeft));
		return _mm_add_ps(sum, _mm_mul_ps(bottomRight, corners.bottomRight));
	};
	__m128 carriedX = interpolate(GatherCorners(Cells(velocityX), cells));
	__m128 carriedY = interpolate(GatherCorners(Cells(velocityY), cells));
	const __m128 share = _mm_set1_ps(ADVECTED_SHARE);
	__m128 newX = _mm_add_ps(_mm_mul_ps(distance, dx), _mm_mul_ps(share, carriedX));
	__m128 newY = _mm_add_ps(_mm_mul_ps(distance, dy), _mm_mul_ps(share, carriedY));
	_mm_storeu_ps(&newVelocityX[y][x], ClampAirLanes(newX));
	_mm_storeu_ps(&newVelocityY[y][x], ClampAirLanes(newY));
	_mm_storeu_ps(&newPressure[y][x], ClampAirLanes(dp));
}

// Air fast enough to come from more than a cell away must not be taken from beyond a wall: walk from
// the cell towards the source one cell at a time along the major axis and stop before the first
// blocking cell.
void AirModel::WalkToFirstWall(int x, int y, float dx, float dy, float &sourceX, float &sourceY) const
{
	float stepX;
	float stepY;
	int steps;
	if (std::fabs(dx) > std::fabs(dy))
	{
		stepX = dx < 0.0f ? 1.0f : -1.0f;
		stepY = -dy / std::fabs(dx);
		steps = int(std::fabs(ADVECTION_DISTANCE * dx));
	}
	else
	{
		stepY = dy < 0.0f ? 1.0f : -1.0f;
		stepX = -dx / std::fabs(dy);
		steps = int(std::fabs(ADVECTION_DISTANCE * dy));
	}
	float pointX = float(x);
	float pointY = float(y);
	for (int step = 0; step < steps; step++)
	{
		float nextX = pointX + stepX;
		float nextY = pointY + stepY;
		if (blockAir[int(nextY + 0.5f)][int(nextX + 0.5f)])
		{
			sourceX = pointX;
			sourceY = pointY;
			return;
		}
		pointX = nextX;
		pointY = nextY;
	}
}

void AirModel::UpdateAirHeat()
{
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x : { 0, 1, XCELLS - 3, XCELLS - 2, XCELLS - 1 })
		{
			ambientHeat[y][x] = ambientAirTemp;
		}
	}
	for (int y : { 0, 1, YCELLS - 3, YCELLS - 2, YCELLS - 1 })
	{
		for (int x = 0; x < XCELLS; x++)
		{
			ambientHeat[y][x] = ambientAirTemp;
		}
	}
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			SmoothAndAdvectHeatCell(x, y);
		}
	}
	std::memcpy(ambientHeat, newAmbientHeat, sizeof(ambientHeat));
}

void AirModel::SmoothAndAdvectHeatCell(int x, int y)
{
	float dh = 0.0f;
	float dx = 0.0f;
	float dy = 0.0f;
	for (int ky = -1; ky <= 1; ky++)
	{
		for (int kx = -1; kx <= 1; kx++)
		{
			int nx = x + kx;
			int ny = y + ky;
			bool own = nx >= 1 && nx <= XCELLS - 3 && ny >= 1 && ny <= YCELLS - 3 && !(blockAirHeat[ny][nx] & BLOCK_AIR_HEAT_BIT);
			if (!own)
			{
				nx = x;
				ny = y;
			}
			float weight = kernel[ky + 1][kx + 1];
			dh += weight * ambientHeat[ny][nx];
			dx += weight * velocityX[ny][nx];
			dy += weight * velocityY[ny][nx];
		}
	}

	float sourceX = float(x) - ADVECTION_DISTANCE * dx;
	int i = int(sourceX);
	if (i >= 2 && i <= XCELLS - 4)
	{
		float sourceY = float(y) - ADVECTION_DISTANCE * dy;
		int j = int(sourceY);
		if (j >= 2 && j <= YCELLS - 4)
		{
			float smoothed = dh;
			Bilinear source{ i, j, sourceX - float(i), sourceY - float(j) };
			// A corner that stops heat contributes the smoothed value instead of its own.
			float carried = source.Interpolate([this, smoothed](int row, int column) {
				return (blockAirHeat[row][column] & BLOCK_AIR_HEAT_BIT) ? smoothed : ambientHeat[row][column];
			});
			dh = ADVECTION_DISTANCE * smoothed + ADVECTED_SHARE * carried;
		}
	}

	if (sim.gravityMode == 0 && y >= 1)
	{
		float difference = ambientHeat[y - 1][x] - ambientHeat[y][x];
		if (difference > 0.0f && !(blockAirHeat[y - 1][x] & BLOCK_AIR_HEAT_BIT))
		{
			velocityY[y][x] -= HOT_AIR_LIFT * difference;
		}
	}

	newAmbientHeat[y][x] = dh;
}

void AirModel::RecalculateBlockAirMaps()
{
	for (int index = 0; index <= sim.lastParticleIndex; index++)
	{
		const Particle &particle = sim.parts[index];
		int type = particle.type;
		if (!type)
		{
			continue;
		}
		int x = PixelOf(particle.x) / CELL;
		int y = PixelOf(particle.y) / CELL;
		if (x < 0 || x >= XCELLS || y < 0 || y >= YCELLS)
		{
			continue;
		}
		if (type == PT_TTAN)
		{
			blockAir[y][x] = 1;
			blockAirHeat[y][x] = BLOCK_AIR_HEAT_BIT;
			continue;
		}
		if (type == PT_HSWC && particle.life != HEAT_SWITCH_CONDUCTING_LIFE)
		{
			IncrementHeatCount(blockAirHeat[y][x]);
			continue;
		}
		if (sim.elements[type].HeatConduct <= GlobalRandom.Next32() % HEAT_CONDUCT_RANGE)
		{
			IncrementHeatCount(blockAirHeat[y][x]);
		}
	}
}
