#include "records/disk.h"

namespace calquino {

Disk& systemDisk() {
    static Disk disk;
    return disk;
}

}  // namespace calquino
