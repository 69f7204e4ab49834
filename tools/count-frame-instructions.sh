#!/bin/sh
# Instructions per particle per frame of the frame step for fields filled with DUST and WATR, and per frame of the
# mixed scene and of the empty field, counted exactly by
# callgrind over frames 100 to 104 (the first frames, from rest, are cheaper and mislead). Needs `make release`
# and valgrind. Leaves callgrind.dust, callgrind.water, callgrind.mixed and callgrind.empty in the build folder
# for callgrind_annotate.
set -e
build=${1:-build/release}
program=$build/bench/frame_instructions
[ -x "$program" ] || { echo "$program is missing: run 'make release' with valgrind installed" >&2; exit 1; }
for field in dust water mixed empty; do
	out=$build/callgrind.$field
	log=$build/callgrind.$field.log
	particles=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" --log-file="$log" \
		"$program" $field 100 5 | cut -d' ' -f1)
	count=$(sed -n 's/.*refs: *//p' "$log" | tr -d ,)
	if [ "$field" = mixed ] || [ "$particles" -eq 0 ]; then
		echo "$field: $((count / 5)) instructions per frame ($out)"
	else
		echo "$field: $((count / 5 / particles)) instructions per particle per frame ($out)"
	fi
done
