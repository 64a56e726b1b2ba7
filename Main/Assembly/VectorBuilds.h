// Internal to the assembly engine's scoring files: the builds of a vector loop for wider vector
// units.
#pragma once

// The diagonal search and the band of short sequences, the common case, also get a build for
// wider vector units, chosen when the program starts on a processor that has them; both builds
// give the same results. g++ makes the two builds of a function from one attribute. clang 19 would
// leave the inline functions that only such clones call unemitted, and the link fails; there the
// body is written once, always inlined into a build for each unit, and a plain function of the
// old name chooses between them.
#if defined(__clang__) && defined(__x86_64__)
#define RW_VECTOR_BODY [[gnu::always_inline]] inline
#define RW_VECTOR_BUILDS(result, name, parameters, arguments)                                                     \
    [[gnu::target("avx2")]] result name##Wide parameters { return name##Body arguments; }                      \
    result name##Narrow parameters { return name##Body arguments; }                                            \
    result name parameters                                                                                     \
    {                                                                                                          \
        static const bool wide = __builtin_cpu_supports("avx2");                                               \
        return wide ? name##Wide arguments : name##Narrow arguments;                                           \
    }
#elif defined(__GNUC__)
#define RW_VECTOR_BODY [[gnu::target_clones("avx2", "default")]]
#define RW_VECTOR_BUILDS(result, name, parameters, arguments) \
    result name parameters { return name##Body arguments; }
#else
#define RW_VECTOR_BODY inline
#define RW_VECTOR_BUILDS(result, name, parameters, arguments) \
    result name parameters { return name##Body arguments; }
#endif
