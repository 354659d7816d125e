/*
 * Poses the rig's two tools when enabled, then swaps them on request. LevelManger's mode drives
 * SwapTool: its value on entry picks the direction, and it reads Swapping until the tools have
 * arrived. Characters are told of the change through ILevelCharacter, and the tool references
 * taken in OnEnable are what the swap later moves.
 */
#include "game/tools/ChangeTool.h"

#include "GameLib/GameHelper.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/tools/IToolFeedback.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"

REGISTER_COMPONENT(ChangeTool);

namespace {
void ForEachCharacter(void (ILevelCharacter::*call)()) {
    for (ILevelCharacter* character : LiveLevelCharacters()) (character->*call)();
}
}  // namespace

void ChangeTool::Serialize(engine::Archive& a) {
    a.Field("stowedGunTransform", stowedGunTransform);
    a.Field("stowedScannerTransform", stowedScannerTransform);
    a.Field("wieldGunTransform", wieldGunTransform);
    a.Field("wieldScannerTransform", wieldScannerTransform);
}

void ChangeTool::OnEnable() {
    player = GetComponentInParent<PlayerController>();
    PlayerController* rig = player.Get();
    // Without a PlayerController above it the tool references stay empty, and MoveTo skips empty
    // tools.
    if (!rig) return;
    _rayGun = rig->rayGun;
    if (RayGun* gun = _rayGun.Get()) {
        if (engine::Transform* pose = stowedGunTransform.Get()) GameLib::GameHelper::ApplyTransformInfo(gun->transform(), pose);
        _rayGunTrans = gun->transform();
    }
    _scanner = rig->scanner;
    if (Scanner* scanner = _scanner.Get()) {
        _scannerTrans = scanner->scannerBody;
        if (engine::Transform* pose = wieldScannerTransform.Get())
            GameLib::GameHelper::ApplyTransformInfo(scanner->transform(), pose);
        scanner->SetAlpha(1, false, nullptr);
        scanner->SetLineAlpha(0, false);
    }
}

void ChangeTool::MoveTo(engine::Transform* tool, const engine::Transform* pose) {
    if (!tool || !pose) return;
    engine::Tweens::Move(tool, pose->position(), SWAP_SECONDS);
    engine::Tweens::RotateQuaternion(tool, pose->rotation(), SWAP_SECONDS);
    engine::Tweens::Scale(tool, pose->localScale(), SWAP_SECONDS);
}

engine::Routine ChangeTool::SwapTool() {
    if (IToolFeedback* feedback = IToolFeedback::Get()) feedback->PlayVibrationEffect();
    LevelManger* manager = LevelManger::I();
    GameMode from = manager->mode;
    // Set before the first wait, so InputController drops presses for as long as the tools travel.
    manager->mode = GameMode::Swapping;

    if (from == GameMode::Shooting) {
        MoveTo(_scannerTrans.Get(), wieldScannerTransform.Get());
        MoveTo(_rayGunTrans.Get(), stowedGunTransform.Get());
        // The wait equals the tween time, and one more frame passes before the new mode is set, so
        // input resumes after the move rather than during it.
        co_await engine::Seconds{SWAP_SECONDS};
        co_await engine::NextFrame{};
        LevelManger::I()->mode = GameMode::Scanning;
        // Characters enter scan mode only once the scanner has arrived, but leave it at the very
        // start of the opposite swap.
        ForEachCharacter(&ILevelCharacter::SetScanMode);
    } else if (from == GameMode::Scanning) {
        ForEachCharacter(&ILevelCharacter::SetNormalMode);
        if (Scanner* scanner = _scanner.Get()) {
            // Read before DisableScanner is called, so the stow sound depends on whether the
            // scanner was on when the swap began.
            if (scanner->isEnable)
                if (IToolFeedback* feedback = IToolFeedback::Get()) feedback->PlayScannerDown();
            scanner->DisableScanner();
            scanner->SetAlpha(1, true, nullptr);
        }
        MoveTo(_scannerTrans.Get(), stowedScannerTransform.Get());
        MoveTo(_rayGunTrans.Get(), wieldGunTransform.Get());
        co_await engine::Seconds{SWAP_SECONDS};
        co_await engine::NextFrame{};
        LevelManger::I()->mode = GameMode::Shooting;
    }
}
