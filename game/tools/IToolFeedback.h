#pragma once
// Where the tools ask for a buzz and the scanner's stow sound. The sound player, which knows
// the player's vibration and sound settings, fills it in; until then nothing is played.
class IToolFeedback {
public:
    virtual ~IToolFeedback() = default;
    virtual void PlayVibrationEffect() = 0;
    virtual void PlayScannerDown() = 0;

    static IToolFeedback* Get() { return _feedback; }
    static void Set(IToolFeedback* feedback) { _feedback = feedback; }

private:
    static inline IToolFeedback* _feedback = nullptr;
};
