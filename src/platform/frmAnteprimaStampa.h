#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

// The preview of a print job: its pages, drawn by the job's own drawing
// function, with a toolbar to print them, save them as PDF, save the job's
// export (when it has one), zoom, move between pages and close (also Esc).
class frmAnteprimaStampa : public QDialog
{
    Q_OBJECT

public:
    // disegna draws every page of the job onto the printer it is given (the
    // preview's, the chosen printer, a PDF file); esporta writes the job's
    // export to a path, false with the reason on failure; an empty esporta
    // shows no export button.
    frmAnteprimaStampa(QWidget *proprietario, const QString &titolo, QPageLayout layout,
                       std::function<void(QPrinter *)> disegna,
                       std::function<bool(const QString &percorso, QString *errore)> esporta);
    ~frmAnteprimaStampa() override;

    // Test seams. The choice of the file to save: the path, or "" when the
    // user gives up (an empty function brings the file dialog back).
    using SceltaFile = std::function<QString(const QString &titolo, const QString &proposto, const QString &filtro)>;
    static void ImpostaSceltaFile(SceltaFile scelta);
    // The print dialog: true to print on the printer as it was set (an empty
    // function brings the print dialog back).
    using SceltaStampante = std::function<bool(QPrinter *printer)>;
    static void ImpostaSceltaStampante(SceltaStampante scelta);

private:
    void Stampa();
    void SalvaPdf();
    void SalvaEsportazione();
    void AggiornaPagina();
    void VaiAPagina(int pagina);
    QString ScegliFile(const QString &titolo, const QString &estensione, const QString &filtro);

    QString m_titolo;
    QPageLayout m_layout;
    std::function<void(QPrinter *)> m_disegna;
    std::function<bool(const QString &, QString *)> m_esporta;
    QPrinter *m_printer = nullptr;
    QPrintPreviewWidget *m_anteprima = nullptr;
    QToolBar *m_tlbAnteprima = nullptr;
    QLabel *m_lblPagina = nullptr;
    QAction *m_actPrimaPagina = nullptr;
    QAction *m_actPaginaPrecedente = nullptr;
    QAction *m_actPaginaSuccessiva = nullptr;
    QAction *m_actUltimaPagina = nullptr;
};
