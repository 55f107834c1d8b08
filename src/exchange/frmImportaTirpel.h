#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class cDato;

// "Importazione dati Tirpel": loads the data of Tirpel, the earlier billing
// program, into the company in line, in place of what it holds: from its
// Windows database (TIRPEL.MDB) customers, invoices, collections and charge
// rows of the company code typed; from an MS-DOS customer file (TIRVOnn.DBF)
// the customers alone, the code taken from the file's name. The dispatcher
// closes the company before showing the window and reopens it after; the
// window opens the company database itself for the run and closes it again.
// Once the checks of OK pass, the run goes to its end and the window closes,
// whether it succeeded or not.
class frmImportaTirpel : public QDialog
{
    Q_OBJECT

public:
    explicit frmImportaTirpel(QWidget *proprietario = nullptr);
    ~frmImportaTirpel() override;

    // The file dialog's filter, as "description|pattern" pairs.
    static const QString FiltroFile;
    static const QString MessaggioFileMancante;
    static const QString MessaggioFileNonValido;
    static const QString MessaggioCodiceMancante;
    static const QString MessaggioSuccesso;
    static const QString MessaggioErrore;

    // The company code of an MS-DOS customer file's path ("…/TIRVO07.DBF"
    // gives "07", "…/TIRVOX07.DBF" too); empty when the name is not one.
    static QString CodiceDaFile(const QString &percorso);

private:
    void Sfoglia();
    void SorgenteCambiata();
    void Conferma();
    void Esegui(bool archivio, const QString &file, const QString &codice);
    void Avanzamento(const QString &testo);

    QLabel *etcLabel[2] = {};
    QLineEdit *txtSource = nullptr;
    QLineEdit *txtStudio = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QPushButton *cmdButton[2] = {};
    QLabel *etcAttesa = nullptr;
    QLabel *etcInfo = nullptr;
    cDato *m_datoStudio = nullptr;
};
