#pragma once
// The stand-ins' own thread: vendor SDKs answer their asynchronous calls on threads of their
// own, after a latency, and so do the stand-ins. One thread serves all of them, answers run
// in due-time order (ties in posting order).
#include <functional>

namespace sdk::AnswerThread {

void Post(int delayMs, std::function<void()> answer);
// Runs nothing more; answers not yet due are dropped. Later posts are dropped too.
void Shutdown();
// Blocks until every answer posted so far has run (tests).
void WaitIdle();

}  // namespace sdk::AnswerThread
