// Lets a layer build before it has sources of its own.
