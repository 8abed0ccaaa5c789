/* The long-string memory manager: a header of reference count and length before the
 * characters, in one block from the C allocator. */

#include "morvmm.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#define MORVMM_EXPORT __attribute__((visibility("default")))

typedef struct {
    /* 1 for a sole owner and higher when shared. A negative count marks a constant: add_ref and
       release leave it alone, and resize copies it. */
    int refcount;
    int length;
} header;

/* Steps back one header from the characters, so s must be non-null and point just behind such a
   header. */
static header* header_of(mrv_long_string s) { return (header*)(void*)s - 1; }

static mrv_long_string chars_of(header* h) { return (mrv_long_string)(void*)(h + 1); }

static header* new_block(int length) {
    header* h;
    /* Keeps header, text and final zero within INT_MAX: with an 8-byte header the longest text is
       2147483638. */
    if (length <= 0 || (size_t)length > (size_t)INT_MAX - sizeof(header) - 1)
        return NULL;
    h = (header*)malloc(sizeof(header) + (size_t)length + 1);
    if (!h)
        return NULL;
    h->refcount = 1;
    h->length = length;
    memset(h + 1, 0, (size_t)length + 1);
    return h;
}

MORVMM_EXPORT mrv_long_string morvmm_allocate(int length) {
    header* h = new_block(length);
    return h ? chars_of(h) : NULL;
}

MORVMM_EXPORT mrv_long_string morvmm_copy(const char* chars, int length) {
    mrv_long_string s;
    if (length <= 0 || !chars)
        return NULL;
    s = morvmm_allocate(length);
    if (s)
        memcpy(s, chars, (size_t)length);
    return s;
}

MORVMM_EXPORT void morvmm_release(mrv_long_string s) {
    header* h;
    if (!s)
        return;
    h = header_of(s);
    if (h->refcount < 0)
        return;
    if (--h->refcount <= 0)
        free(h);
}

MORVMM_EXPORT mrv_long_string morvmm_add_ref(mrv_long_string s) {
    if (s && header_of(s)->refcount >= 0)
        ++header_of(s)->refcount;
    return s;
}

/* When this gives NULL for a nonzero length, the old string is untouched and still belongs to the
   caller. Length 0 gives up the caller's reference instead. */
MORVMM_EXPORT mrv_long_string morvmm_resize(mrv_long_string s, int length) {
    header* h;
    header* grown;
    if (length < 0)
        return NULL;
    if (!s)
        return morvmm_allocate(length);
    if (length == 0) {
        morvmm_release(s);
        return NULL;
    }
    h = header_of(s);
    if (h->refcount != 1) {
        /* Shared or constant: the other owners keep theirs. */
        grown = new_block(length);
        if (!grown)
            return NULL;
        /* Copies the shorter length: going from 10 to 4 copies 4 characters, from 10 to 20 copies
           10 and leaves zeros behind them. */
        memcpy(grown + 1, s, (size_t)(h->length < length ? h->length : length));
        morvmm_release(s);
        return chars_of(grown);
    }
    if ((size_t)length > (size_t)INT_MAX - sizeof(header) - 1)
        return NULL;
    grown = (header*)realloc(h, sizeof(header) + (size_t)length + 1);
    if (!grown)
        return NULL;
    /* realloc leaves the added tail undefined. The header still holds the old length here, so this
       must run before the new one is stored. */
    if (length > grown->length)
        memset((char*)(grown + 1) + grown->length, 0, (size_t)(length - grown->length));
    grown->length = length;
    ((char*)(grown + 1))[length] = '\0';
    return chars_of(grown);
}
