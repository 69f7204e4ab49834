// OutOfLine: runs a call of the particle loop's hand-overs out of line.
#pragma once

namespace simulation
{
// The particle loop hands a particle that would call a function on its way over to the general code of the
// stage it is in (Simulation::UpdateParticle). The call's values are captured by the closure, which is built only
// where a hand-over is made, so the loop's own code keeps them in registers.
template<typename Call>
[[gnu::noinline]] void OutOfLine(Call call)
{
	call();
}
}
