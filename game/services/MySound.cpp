/*
 * Forwards sound requests to the single SoundHandler; one-shot effects are checked against the
 * sound setting here, while loops and music are passed on whatever the switches say.
 */
#include "game/services/MySound.h"

#include "game/services/Settings.h"
#include "game/services/SoundHandler.h"

namespace Infrastructure {

void MySound::Play(MySoundTypes soundType)
{
    // Tested before the handler is fetched, so a muted effect never reaches it.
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

void MySound::PlayZoneTick(float factor)
{
    if (!Settings::SoundEnabled())
        return;
    SoundHandler::Instance().PlayZoneTick(factor);
}

void MySound::StartContestBeat()
{
    SoundHandler::Instance().StartContestBeat();
}

void MySound::StopContestBeat()
{
    // With no handler there is no beat to stop, so null is passed over.
    if (SoundHandler* handler = SoundHandler::Existing())
        handler->StopContestBeat();
}

void MySound::PlayMusic(const std::string& track)
{
    SoundHandler::Instance().PlayMusic(track);
}

} // namespace Infrastructure
