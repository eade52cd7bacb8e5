// A module with one thread-local variable: loaded with dlopen, its block of
// each thread's TLS is allocated by malloc on the first access.
thread_local int counter;

extern "C" int *touch_counter()
{
    ++counter;
    return &counter;
}
