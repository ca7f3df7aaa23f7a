// Keeps the platform library non-empty until the device layer lands.
