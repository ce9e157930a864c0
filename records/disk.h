#pragma once
// Placeholder: the file-system layer of the player records (to be filled in).

namespace calquino {

class Disk {
public:
    virtual ~Disk() = default;
};

// The real file system of the machine.
Disk& systemDisk();

}  // namespace calquino
