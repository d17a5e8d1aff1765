// Box2D times the phases of every step for a profile that nothing here reads, and those clock
// reads are a tenth of a race's step. The library calls its timer through the dynamic linker,
// so these definitions take the place of its own: the profile reads zero, the simulation is the
// same to the bit.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
  return 0.0f;
}
