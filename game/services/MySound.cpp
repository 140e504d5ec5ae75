/*
 * Stands in front of the one SoundHandler: Play tests the saved setting before it touches the
 * handler, while the loop calls pass straight through.
 */
#include "game/services/MySound.h"

#include "game/services/Settings.h"
#include "game/services/SoundHandler.h"

namespace Infrastructure {

void MySound::Play(MySoundTypes soundType)
{
    if (!Settings::SoundEnabled())
        return;
    SoundHandler::Instance().PlaySound(soundType);
}

void MySound::StartRunLoop()
{
    SoundHandler::Instance().StartRunLoop();
}

void MySound::StopRunLoop()
{
    SoundHandler::Instance().StopRunLoop();
}

} // namespace Infrastructure
