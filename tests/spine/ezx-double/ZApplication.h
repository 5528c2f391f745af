// Test double of the phone platform's application class: it records when it is built and
// destroyed, and its constructor takes one argument out, as the real one takes out its own.
#ifndef ZAPPLICATION_H
#define ZAPPLICATION_H

class QApplication {
  public:
    enum Type { Tty, GuiClient, GuiServer };
};

class ZApplication : public QApplication {
  public:
    ZApplication(int &argc, char **argv, Type type);
    ~ZApplication();
};

// What the double saw, for the test.
extern int zapp_type;       // the third argument of the constructor
extern int zapp_argc_given; // argc as the constructor received it
void zapp_record(const char *event);

#endif
