#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of VAT exemption references (ASWSigleIva), filtered by the session value EsenzioneNatura; the page's
// command "TutteEsenzioni" lists them all.
class frmASWSigleIvaF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmASWSigleIvaF4(QWidget *parent = nullptr);
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
};
