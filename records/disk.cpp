// SPDX-FileCopyrightText: 2026 Calquino developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/disk.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

namespace calquino {

// Turns errno values into readable text and gives Disk its default clock, pause and random source.
// Those three are virtual, so a derived disk that overrides none of them runs on the versions
// here, while a test disk can put its own in their place. In the error text several errno values
// share one sentence, and the names that some platforms lack stand behind #ifdef.
std::string ioErrorText(int err) {
    switch (err) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY:
    case EISDIR: return "Access denied";
    case EBADF: return "Invalid file handle";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "Disk Full";
    case EIO:
#ifdef ENOTCONN
    case ENOTCONN:
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
#endif
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
#ifdef EHOSTUNREACH
    case EHOSTUNREACH:
#endif
#ifdef ENETDOWN
    case ENETDOWN:
#endif
#ifdef ENETUNREACH
    case ENETUNREACH:
#endif
#ifdef ENETRESET
    case ENETRESET:
#endif
#ifdef ECONNABORTED
    case ECONNABORTED:
#endif
#ifdef ECONNRESET
    case ECONNRESET:
#endif
#ifdef ECONNREFUSED
    case ECONNREFUSED:
#endif
#ifdef ENOLINK
    case ENOLINK:
#endif
#ifdef ECOMM
    case ECOMM:
#endif
#ifdef EREMOTEIO
    case EREMOTEIO:
#endif
        return "Le dossier des élèves ne répond pas (réseau coupé "
               "ou disque en panne)";
    case ENOLCK: return "L'enregistrement a été interrompu (ordinateur en pause trop longtemps)";
    default: {
        // The precision pads with zeros, so 22 reads as "022". The fixed words take 25 characters
        // and an int at most 11, which fits in 48 with the end mark.
        char text[48];
        std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", err);
        return text;
    }
    }
}

// The steady clock does not jump when the system time is set, but its starting point is arbitrary:
// only differences between two readings mean something.
long long Disk::monotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Disk::pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint64_t Disk::randomBits() {
    // Seeded once from the system's random device and the clock: programs on computers cloned from
    // one disk image must not draw the same tokens. The program has one thread that draws.
    static std::mt19937_64 random([] {
        std::random_device device;
        // The count is cut to its low bits, the part that changes fastest.
        std::seed_seq seed{
            device(), device(), device(), device(),
            static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seed);
    }());
    return random();
}

}  // namespace calquino
