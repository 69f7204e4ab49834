// Benchmarks of writing and reading a save of a full field, beside bzip2 compressing and decompressing the same
// document alone; the codec cases report their time as a ratio to bzip2's ("vs_bzip2").
#include <bzlib.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "../tests/simulation/SimulationScenes.h"
#include "client/GameSave.h"

namespace
{
// Processor time of this thread, so that other work on the machine does not skew the ratios.
struct ThreadClock
{
	static double Now()
	{
		timespec now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
		return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
	}
};

// The writer's compression settings: largest block size, default work factor.
constexpr int BlockSize = 9;
constexpr int WorkFactor = 0;
constexpr int HeaderSize = 12;

const int mixedElements[] = { PT_DUST, PT_WATR, PT_STNE, PT_SALT, PT_DMND, PT_WAX, PT_RBDM, PT_SAND, PT_COAL,
	PT_SAWD };

// Every pixel of the field holds one of the mixed elements, chosen per patch of 8 x 8 pixels with one pixel in
// eight of another, each at a temperature of its own, except under a few wall blocks; pressure, velocity and
// ambient heat vary from cell to cell. A generator of its own keeps the field the same from run to run.
void BuildFullField(Simulation& sim)
{
	constexpr int patch = 8;
	constexpr int elementCount = int(std::size(mixedElements));
	RandomGenerator random(scene::MIXED_SEED, 614);
	sim.aheatEnable = 1;
	scene::WallRect(sim, WL_WALL, 20, 20, 30, 25);
	scene::WallRect(sim, WL_WALL, 100, 60, 120, 62);
	std::vector<int> patchElements((XRES / patch) * (YRES / patch));
	for (int& element : patchElements)
	{
		element = mixedElements[random.Between(0, elementCount - 1)];
	}
	for (int y = scene::FIELD_FIRST; y <= scene::FIELD_LAST_Y; y++)
	{
		for (int x = scene::FIELD_FIRST; x <= scene::FIELD_LAST_X; x++)
		{
			int element = patchElements[(y / patch) * (XRES / patch) + x / patch];
			if (random.Between(0, 7) == 0)
			{
				element = mixedElements[random.Between(0, elementCount - 1)];
			}
			int i = sim.CreatePartSimple(x, y, element);
			if (i >= 0)
			{
				sim.parts[i].temp = 250.0f + float(random.Between(0, 40000)) * 0.01f;
			}
		}
	}
	for (int cy = 0; cy < YCELLS; cy++)
	{
		for (int cx = 0; cx < XCELLS; cx++)
		{
			sim.pressureMap[cy][cx] = float((cx * 3 + cy) % 41) * 0.5f - 10.0f;
			sim.velocityXMap[cy][cx] = float((cx + cy * 5) % 17) * 0.25f - 2.0f;
			sim.velocityYMap[cy][cx] = float((cx * 7 + cy * 3) % 13) * 0.25f - 1.5f;
			sim.ambientHeatMap[cy][cx] = 273.15f + float((cx + cy) % 60);
		}
	}
}

struct Fixture
{
	std::unique_ptr<Simulation> sim;
	std::vector<char> saveData;
	std::vector<char> document;
	std::unique_ptr<GameSave> save;
};

// The uncompressed document is the written save's body unpacked, with the length its header announces.
std::vector<char> UnpackDocument(const std::vector<char>& saveData)
{
	const auto* header = reinterpret_cast<const unsigned char*>(saveData.data());
	uint32_t length = header[8] | (header[9] << 8) | (header[10] << 16) | (uint32_t(header[11]) << 24);
	std::vector<char> document(length);
	unsigned int produced = length;
	int result = BZ2_bzBuffToBuffDecompress(document.data(), &produced, const_cast<char*>(saveData.data()) + HeaderSize,
		unsigned(saveData.size() - HeaderSize), 0, 0);
	if (result != BZ_OK || produced != length)
	{
		throw std::runtime_error("written save does not unpack");
	}
	return document;
}

const Fixture& GetFixture()
{
	static const Fixture fixture = [] {
		Fixture built;
		built.sim = std::make_unique<Simulation>();
		BuildFullField(*built.sim);
		built.saveData = built.sim->Save(true)->Serialise();
		if (built.saveData.size() <= size_t(HeaderSize))
		{
			throw std::runtime_error("the field did not serialise");
		}
		built.document = UnpackDocument(built.saveData);
		built.save = built.sim->Save(true);
		std::printf("full field: %d particles, document %zu bytes, save %zu bytes\n", built.save->particlesCount,
			built.document.size(), built.saveData.size());
		return built;
	}();
	return fixture;
}

std::vector<char> CompressDocument(const std::vector<char>& document)
{
	unsigned int length = unsigned(document.size() * 2 + 600);
	std::vector<char> compressed(length);
	int result = BZ2_bzBuffToBuffCompress(compressed.data(), &length, const_cast<char*>(document.data()),
		unsigned(document.size()), BlockSize, 0, WorkFactor);
	if (result != BZ_OK)
	{
		throw std::runtime_error("bzip2 compression failed");
	}
	compressed.resize(length);
	return compressed;
}

void DecompressDocument(const std::vector<char>& compressed, std::vector<char>& output)
{
	unsigned int length = unsigned(output.size());
	int result = BZ2_bzBuffToBuffDecompress(output.data(), &length, const_cast<char*>(compressed.data()),
		unsigned(compressed.size()), 0, 0);
	if (result != BZ_OK)
	{
		throw std::runtime_error("bzip2 decompression failed");
	}
}

// bzip2 alone on the fixture's document, to run beside a codec case.
struct Bzip2Reference
{
	std::vector<char> compressed = CompressDocument(GetFixture().document);
	std::vector<char> output = std::vector<char>(GetFixture().document.size());

	void Compress()
	{
		benchmark::DoNotOptimize(CompressDocument(GetFixture().document));
	}
	void Decompress()
	{
		DecompressDocument(compressed, output);
	}
};

// Each iteration runs the codec's work (timed) and then bzip2's own (untimed by the framework), both measured in
// this thread's processor time, so that the ratio compares the two under the same load of the machine.
template<typename Work, typename Reference>
void RunAgainstBzip2(benchmark::State& state, Work work, Reference reference)
{
	double codecSeconds = 0;
	double bzip2Seconds = 0;
	for (auto _ : state)
	{
		double start = ThreadClock::Now();
		work();
		double middle = ThreadClock::Now();
		codecSeconds += middle - start;
		state.PauseTiming();
		double referenceStart = ThreadClock::Now();
		reference();
		bzip2Seconds += ThreadClock::Now() - referenceStart;
		state.ResumeTiming();
	}
	double iterations = double(state.iterations());
	state.counters["codec_ms"] = codecSeconds / iterations * 1e3;
	state.counters["bzip2_ms"] = bzip2Seconds / iterations * 1e3;
	state.counters["vs_bzip2"] = codecSeconds / bzip2Seconds;
}

void BM_Bzip2Compress(benchmark::State& state)
{
	const Fixture& fixture = GetFixture();
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(CompressDocument(fixture.document));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.document.size()));
}

void BM_WriteSave(benchmark::State& state)
{
	const Fixture& fixture = GetFixture();
	Bzip2Reference reference;
	RunAgainstBzip2(
		state,
		[&] {
			std::unique_ptr<GameSave> save = fixture.sim->Save(true);
			benchmark::DoNotOptimize(save->Serialise());
		},
		[&] { reference.Compress(); });
}

void BM_SerialiseOnly(benchmark::State& state)
{
	const Fixture& fixture = GetFixture();
	Bzip2Reference reference;
	RunAgainstBzip2(
		state, [&] { benchmark::DoNotOptimize(fixture.save->Serialise()); }, [&] { reference.Compress(); });
}

void BM_Bzip2Decompress(benchmark::State& state)
{
	const Fixture& fixture = GetFixture();
	std::vector<char> compressed = CompressDocument(fixture.document);
	std::vector<char> output(fixture.document.size());
	for (auto _ : state)
	{
		DecompressDocument(compressed, output);
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.document.size()));
}

void BM_ReadSave(benchmark::State& state)
{
	const Fixture& fixture = GetFixture();
	Bzip2Reference reference;
	RunAgainstBzip2(
		state,
		[&] {
			GameSave save(fixture.saveData.data(), int(fixture.saveData.size()));
			benchmark::DoNotOptimize(save.particlesCount);
		},
		[&] { reference.Decompress(); });
}

// Reading and then loading into a field of its own, which is cleared before each load.
void BM_ReadAndLoadSave(benchmark::State& state)
{
	const Fixture& fixture = GetFixture();
	auto target = std::make_unique<Simulation>();
	Bzip2Reference reference;
	RunAgainstBzip2(
		state,
		[&] {
			GameSave save(fixture.saveData.data(), int(fixture.saveData.size()));
			if (target->Load(&save, true) != 0)
			{
				throw std::runtime_error("the save did not load");
			}
		},
		[&] {
			target->ClearSim();
			reference.Decompress();
		});
}
}

BENCHMARK(BM_Bzip2Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bzip2Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndLoadSave)->Unit(benchmark::kMillisecond);
