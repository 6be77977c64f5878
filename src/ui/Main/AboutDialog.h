#pragma once

#include <QDialog>

// "About": the program's picture, name and version, relabelled in the current language.
class AboutDialog : public QDialog
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfAbout")
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
