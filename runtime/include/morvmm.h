/*
 * morvmm.h - the long-string memory manager shared by the Morvane runtime library
 * (libmorvrt.so) and the programs that load it.
 *
 * A long string is a pointer to zero-terminated 8-bit (Windows-1252) characters. The
 * 4 bytes before the first character hold its length (32-bit, characters, without the
 * terminating zero) and the 4 bytes before those a 32-bit reference count. A null
 * pointer is the empty string. Every long string that crosses the runtime library's
 * interface is allocated here, so a string made by either side may be released by the
 * other.
 *
 * A reference count below zero marks a constant string that is never freed.
 *
 * Valid C89 and C++.
 */
#ifndef MORVMM_H
#define MORVMM_H

#ifdef __cplusplus
extern "C" {
#endif

/* A long string: see above. */
typedef char* mrv_long_string;

/* The length of a long string in characters (0 for the null pointer). */
#define MORVMM_LENGTH(s) ((s) ? ((const int*)(const void*)(s))[-1] : 0)
/* The reference count of a long string (0 for the null pointer). */
#define MORVMM_REFCOUNT(s) ((s) ? ((const int*)(const void*)(s))[-2] : 0)

/*
 * A new long string of `length` characters, all zero, with a reference count of 1.
 * A length of 0 gives the null pointer (the empty string); a negative length, or one the
 * memory cannot hold, gives the null pointer too.
 */
mrv_long_string morvmm_allocate(int length);

/*
 * A new long string holding a copy of `length` characters from `chars` (which need not be
 * zero-terminated); `chars` may be null only when `length` is 0.
 */
mrv_long_string morvmm_copy(const char* chars, int length);

/*
 * Changes the length of a long string, keeping its first characters (new ones are zero),
 * and returns the string to use from now on (the old pointer is no longer valid). A string
 * shared by several owners (reference count above 1) is copied and the others keep the old
 * one. A null string grows like morvmm_allocate; a length of 0 releases the string and
 * gives null. On a failure to allocate the string is left as it was and null is returned.
 */
mrv_long_string morvmm_resize(mrv_long_string s, int length);

/*
 * Gives up one reference: the string is freed when none remain. Null and constant strings
 * are left alone.
 */
void morvmm_release(mrv_long_string s);

/* Takes one more reference and returns the same string (null and constants unchanged). */
mrv_long_string morvmm_add_ref(mrv_long_string s);

#ifdef __cplusplus
}
#endif

#endif /* MORVMM_H */
