#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Importazione dati guidata": replaces the company's data with the
// customers, services and licences of the MS-DOS sales program (its dBASE
// tables in LICENZE/BAS and LICENZE/DAT of a volume or folder). A plain modal
// window of pages 0, 1, 3 and 4 (page 2 is never shown); "&Fine", enabled
// only on page 4, runs ImportazioneQuintar and closes the window. "Annulla"
// closes it with nothing changed. The dispatcher closes the company before
// and reopens it after; the company row of the new database (DatiStudio)
// comes with the run, so a wizard closed without one adds nothing.
class frmWizardImporta : public QDialog
{
    Q_OBJECT

public:
    explicit frmWizardImporta(QWidget *proprietario = nullptr);
    ~frmWizardImporta() override;

    int PassoCorrente() const { return m_passo; }
    // True once a run has put the new database in place.
    bool Eseguita() const { return m_eseguita; }

    // The places searched for the data: the mounted volumes (tests replace them).
    using Volumi = std::function<QStringList()>;
    static Volumi ImpostaVolumi(Volumi volumi);

    static const QString MessaggioSelezione;
    // The pictures: down the left side of the first and last pages, and in
    // the header of the others.
    static const QString ImmagineLaterale;
    static const QString ImmagineTestata;

    void MostraPassaggio(int passo, int direzione);
    // True when the current page refuses to go on (the message is shown).
    bool VerificaPassaggio();
    void CercaOrigini();

private:
    void Spunta(QTreeWidgetItem *riga);
    void AggiungiCartella();
    void EseguiImportazione();

    QLabel *etcTitle = nullptr;
    QLabel *etcDescrizione = nullptr;
    QLabel *imgBackup = nullptr;
    QLabel *imgStep[2] = {};
    QStackedWidget *m_pagine = nullptr;
    QLabel *lblStep0 = nullptr;
    QLabel *lblStep2 = nullptr;
    QTreeWidget *lswElenco = nullptr;
    QProgressBar *aniRicerca = nullptr;
    QPushButton *cmdCartella = nullptr;
    QLabel *etcInfo[3] = {};
    QLabel *etclabel5 = nullptr;
    QProgressBar *barProgress = nullptr;
    QPushButton *cmdNav[5] = {};
    QStringList m_cartelleAggiunte;
    int m_passo = 0;
    bool m_fine = false;
    bool m_guardia = false;
    bool m_eseguita = false;
};
