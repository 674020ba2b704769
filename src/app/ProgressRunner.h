#pragma once

class AwaitedOperation;
class QString;

// What long work asks of the program's progress dialog: a process run that
// the work yields to, and the wait for an operation that runs elsewhere. The
// dialog implements it; tests give the work one without a window.
class ProgressRunner {
public:
    virtual ~ProgressRunner() = default;

    // A process run: the message is shown until Unload; Yield processes
    // pending events and is false once the user cancelled.
    virtual void InitProcess(const QString& message) = 0;
    virtual bool Yield() = 0;
    virtual void Unload() = 0;
    // A run with a progress bar of maximum steps, advanced by DoProgress
    // (false once the user cancelled). Runners without a bar show the message.
    virtual void InitProgress(const QString& message, float maximum) {
        (void)maximum;
        InitProcess(message);
    }
    virtual bool DoProgress(float increment) {
        (void)increment;
        return Yield();
    }

    // Waits until the started operation has ended, showing its message and
    // progress; Cancel and Abandon call back into it. How it ended is the
    // operation's to tell.
    virtual void Await(AwaitedOperation& operation) = 0;
};
