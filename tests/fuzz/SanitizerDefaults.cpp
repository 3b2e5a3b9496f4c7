// ASan keeps freed blocks in a quarantine of 256 MB by default, which alone
// would cross the fuzzers' 256 MB memory limit on a target that frees a lot
// and make them report a runaway allocation that is not there. A smaller
// quarantine still catches a use after free of the last few inputs.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16:detect_leaks=1";
}
