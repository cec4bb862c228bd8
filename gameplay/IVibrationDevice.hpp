#pragma once

// A controller that can rumble. Each call answers whether the device did it.
class IVibrationDevice {
public:
    virtual ~IVibrationDevice() = default;
    virtual bool Vibrate(float amplitude) = 0;
    virtual bool IsVibrating() = 0;
    virtual bool StopVibration() = 0;
    virtual bool PauseVibration() = 0;
    virtual bool UnPauseVibration() = 0;
};
