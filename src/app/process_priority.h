#pragma once
// "Run at low priority": the whole process yields the processor to everything
// else the user runs, as a long unattended tournament should.

namespace tw {

// Lowers the process to the weakest scheduling priority. Never fails the run:
// if the system refuses, the process simply keeps its priority.
void RunAtIdlePriority();
// Back to the ordinary priority. Raising a priority again needs a privilege
// an ordinary user may lack; then the process stays where it is.
void RunAtNormalPriority();

}  // namespace tw
