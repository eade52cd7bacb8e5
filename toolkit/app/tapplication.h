#pragma once

#include <QApplication>
#include <QPointer>

#include <exception>
#include <utility>

// The application object: one per program, with the program's icon. The
// program takes no command-line arguments, so none reach Qt's option parser.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Creates a window: reference points to it before it is built, and the
    // first window created becomes the main window. Arguments, if any, follow
    // the window's owner to its constructor.
    template <class T, class... Args> void CreateForm(T *&reference, Args &&...arguments)
    {
        T *form = new T(nullptr, std::forward<Args>(arguments)...);
        reference = form;
        if (MainForm() == nullptr)
            SetMainForm(form);
        form->Build();
    }

    // Runs the event loop until the main window is closed.
    void Run();

    // The main window: shown by Run, and closing it ends the program.
    QWidget *MainForm() const;

    // Shows an error that escaped an event handler; the loop then goes on.
    void ShowException(std::exception_ptr error);

private:
    void SetMainForm(QWidget *form);
    void LoadQtTranslations();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_mainForm;
};

extern TApplication *Application;
