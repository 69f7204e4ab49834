// Stands in for a new version of the program in the update installer's tests: it writes its argument count and
// arguments, one a line, to the file that QUARZEL_UPDATE_PROBE_OUTPUT names.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
	const char *outputPath = std::getenv("QUARZEL_UPDATE_PROBE_OUTPUT");
	if (!outputPath)
	{
		return 2;
	}
	std::FILE *output = std::fopen(outputPath, "w");
	if (!output)
	{
		return 3;
	}
	std::fprintf(output, "%d\n", argc);
	for (int index = 0; index < argc; ++index)
	{
		std::fprintf(output, "%s\n", argv[index]);
	}
	return std::fclose(output) == 0 ? 0 : 4;
}
