/*
 * Each scope pushes itself as this thread's current scope and restores the outer one on
 * destruction; CancelRequested asks only the innermost.
 */
#include "services/CancelPoint.h"

namespace {

thread_local TCancelScope *currentScope = nullptr;

} // namespace

TCancelScope::TCancelScope(std::function<bool()> stopped) : FStopped(std::move(stopped)), FOuter(currentScope)
{
    currentScope = this;
}

TCancelScope::~TCancelScope()
{
    currentScope = FOuter;
}

bool CancelRequested()
{
    return currentScope && currentScope->FStopped && currentScope->FStopped();
}
