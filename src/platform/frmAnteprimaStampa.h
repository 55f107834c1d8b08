#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;

// The preview of a print job: its pages drawn by the job's own drawing
// function, with printing, saving as PDF and (when the job has one) saving
// its export.
class frmAnteprimaStampa : public QDialog
{
    Q_OBJECT

public:
    // disegna draws every page of the job onto the printer it is given;
    // esporta writes the job's export to a path ("" or a reason on failure);
    // an empty esporta shows no export button.
    frmAnteprimaStampa(QWidget *proprietario, const QString &titolo, QPageLayout layout,
                       std::function<void(QPrinter *)> disegna,
                       std::function<bool(const QString &percorso, QString *errore)> esporta);
    ~frmAnteprimaStampa() override;

private:
    QPageLayout m_layout;
    std::function<void(QPrinter *)> m_disegna;
    std::function<bool(const QString &, QString *)> m_esporta;
};
