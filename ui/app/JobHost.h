#pragma once
// What the job threads need of the window that runs them (the main window): its busy lock and
// its steps at a job's start and end (the progress window, the count of running jobs). The job
// threads see only this, never the window itself. GUI thread.

class TJobThread;

class TJobHost {
 public:
  // The busy lock around a job: the busy cursor, no input to the window and to the windows that
  // change project data; UnlockUI gives everything back.
  virtual void LockUI() = 0;
  virtual void UnlockUI() = 0;
  virtual bool UILocked() const = 0;
  // Right after the lock is taken, and right before it is given back.
  virtual void JobStarted(TJobThread& job) = 0;
  virtual void JobEnded(TJobThread& job) = 0;

 protected:
  ~TJobHost() = default;
};
