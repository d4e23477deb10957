#pragma once

namespace zov {

enum class Priority { Normal = 0, Idle = 1, Low = 2, High = 3 };

// The calling thread's priority (its nice value: idle 19, low 10, normal 0, high -5). Raising
// it needs privileges; a refusal is ignored.
void setThreadPriority(Priority priority);

} // namespace zov
