// Stand-in for the phone platform's application class, used where its own headers are
// missing, so that the phone build builds and runs anywhere. Only what the game needs.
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

#endif
